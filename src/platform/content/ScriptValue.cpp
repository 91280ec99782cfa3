/*
 * Turns the text of a script into a typed Literal and checks a Value read from the world against
 * it, building the wording for both sides. MakeLiteral settles the literal's kind once; Compare
 * then switches on the kind of the value seen and reads the literal in that kind's terms, through
 * Components, AsInt or a member lookup. A comparison that makes sense ends in Decide, a mismatch
 * of kinds in Unlike, and an ordering of things without order in Unordered. No state is kept
 * between calls.
 */
#include "platform/content/ScriptValue.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>

namespace engine::script {
namespace {

// The tolerance is absolute, not relative to the size of the numbers, and the bound itself counts
// as equal. A NaN on either side makes this false.
bool Equal(double a, double b) { return std::abs(a - b) <= kTolerance; }

// Difference of two angles brought into (-180, 180], so that 359.99 and 0 are neighbours.
double AngleGap(double a, double b) {
    // fmod keeps the sign of its first argument, so the gap starts within (-360, 360) and one
    // correction of 360 is enough. 359.99 against 0 gives 359.99, then -0.01; a gap of exactly
    // -180 becomes 180.
    double gap = std::fmod(a - b, 360.0);
    if (gap > 180) gap -= 360;
    if (gap <= -180) gap += 360;
    return gap;
}

// Tolerance applies to the orderings too: two numbers within it are equal, so Lt and Gt fail while
// Le and Ge hold. For angles only the equality wraps; less and greater look at the raw numbers.
// Thus 360 against 0 is equal and passes Le, though 360 is the larger number.
bool Ordered(double seen, Op op, double wanted, bool angle) {
    const bool equal = angle ? std::abs(AngleGap(seen, wanted)) <= kTolerance : Equal(seen, wanted);
    switch (op) {
        case Op::Eq: return equal;
        case Op::Ne: return !equal;
        case Op::Lt: return seen < wanted && !equal;
        case Op::Le: return seen < wanted || equal;
        case Op::Gt: return seen > wanted && !equal;
        case Op::Ge: return seen > wanted || equal;
    }
    return false;
}

// Sets both message texts but leaves the result at its default, since nothing was decided. Both
// kinds are named because the shown values alone may look alike, such as a bare number and a
// reference's name.
Comparison Unlike(const Value& seen, Op op, const Literal& expected) {
    Comparison c;
    c.expected = Expected(op, Show(expected)) + " (" + KindName(expected) + ")";
    c.seen = Show(seen) + " (" + KindName(seen) + ", which cannot be compared with " + KindName(expected) + ")";
    if (seen.kind == Value::Kind::List) c.seen += "; a list compares by its .Count";
    return c;
}

// Bools, strings, references and vectors have no order; an ordering OP on them cannot hold.
Comparison Unordered(const Value& seen, Op op, const Literal& expected) {
    Comparison c;
    c.expected = Expected(op, Show(expected));
    c.seen = Show(seen) + " (" + KindName(seen) + " has no order: use == or !=)";
    return c;
}

// Takes the expected side as ready text rather than a Literal, because callers show it in the
// terms of the value seen: an enum member with its number, or a bare 12 in quotes when compared
// with a string.
Comparison Decide(bool held, const Value& seen, Op op, const std::string& shownExpected) {
    Comparison c;
    c.result = held ? Comparison::Result::Held : Comparison::Result::NotHeld;
    c.expected = Expected(op, shownExpected);
    c.seen = Show(seen);
    return c;
}

std::string MemberList(const ValueType& type) {
    std::string list;
    for (const auto& [member, value] : type.members) {
        if (!list.empty()) list += ", ";
        list += member;
    }
    return list;
}

}  // namespace

// Equality shows the bare value; other operators need words or a sign in front, so 5 reads as "5",
// "anything but 5" or "< 5".
std::string Expected(Op op, const std::string& shown) {
    switch (op) {
        case Op::Eq: return shown;
        case Op::Ne: return "anything but " + shown;
        default: return std::string(ToString(op)) + " " + shown;
    }
}

std::optional<Op> ParseOp(std::string_view text) {
    if (text == "==") return Op::Eq;
    if (text == "!=") return Op::Ne;
    if (text == "<") return Op::Lt;
    if (text == "<=") return Op::Le;
    if (text == ">") return Op::Gt;
    if (text == ">=") return Op::Ge;
    return std::nullopt;
}

const char* ToString(Op op) {
    switch (op) {
        case Op::Eq: return "==";
        case Op::Ne: return "!=";
        case Op::Lt: return "<";
        case Op::Le: return "<=";
        case Op::Gt: return ">";
        case Op::Ge: return ">=";
    }
    return "?";
}

// NUMBER is meaningful only on true: for "1-2" the leading 1 is written before the leftover text
// makes the call fail.
bool ParseNumber(std::string_view text, double& number) {
    if (text.empty()) return false;
    bool digit = false;
    // This filter also shuts out "inf" and "nan", which from_chars would accept, so such words
    // stay words.
    for (const char c : text) {
        if (c >= '0' && c <= '9') {
            digit = true;
        } else if (c != '-' && c != '+' && c != '.' && c != 'e' && c != 'E') {
            return false;
        }
    }
    if (!digit) return false;
    // from_chars takes no leading plus.
    std::string_view digits = text;
    if (digits.front() == '+') digits.remove_prefix(1);
    const char* end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, number);
    // The whole text must be used up, and a number too large for a double fails through the error
    // code.
    return error == std::errc{} && stop == end && std::isfinite(number);
}

// The order of tests decides the kind. Quotes win over everything, so "true" or "12" in quotes is
// a String; unquoted text that fits nothing else becomes a Word, not an error.
Literal MakeLiteral(std::string_view text, bool quoted) {
    Literal literal;
    literal.text = std::string(text);
    if (quoted) {
        literal.kind = Literal::Kind::String;
    } else if (text == "true" || text == "false") {
        literal.kind = Literal::Kind::Bool;
        literal.number = text == "true" ? 1 : 0;
    } else if (text == "none") {
        literal.kind = Literal::Kind::None;
    } else if (ParseNumber(text, literal.number)) {
        literal.kind = Literal::Kind::Number;
        // Judged by spelling, not value: 5 is whole, while 5.0 and 5e0 are not. Compare relies on
        // this to accept only plain integers against an enum.
        literal.whole = text.find_first_of(".eE") == std::string_view::npos;
    } else {
        literal.kind = Literal::Kind::Word;
    }
    return literal;
}

Literal MakeNumbers(std::vector<double> numbers) {
    Literal literal;
    literal.kind = Literal::Kind::Numbers;
    // The text has to be built before the move below empties the vector.
    for (std::size_t i = 0; i < numbers.size(); ++i) literal.text += (i ? " " : "") + ShowNumber(numbers[i]);
    literal.numbers = std::move(numbers);
    return literal;
}

// Accepts comma-separated text, bare or quoted, so "1, 2,3" gives {1, 2, 3}. An empty piece, as in
// "1,,2" or after a trailing comma, fails the whole text because ParseNumber refuses it.
std::optional<std::vector<double>> Components(const Literal& literal) {
    if (literal.kind == Literal::Kind::Numbers) return literal.numbers;
    if (literal.kind != Literal::Kind::Word && literal.kind != Literal::Kind::String) return std::nullopt;
    std::vector<double> numbers;
    std::string_view rest = literal.text;
    while (true) {
        const std::size_t comma = rest.find(',');
        std::string_view piece = rest.substr(0, comma);
        while (!piece.empty() && piece.front() == ' ') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == ' ') piece.remove_suffix(1);
        double number = 0;
        if (!ParseNumber(piece, number)) return std::nullopt;
        numbers.push_back(number);
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // A single number is no vector. The minimum applies to parsed text only; a Numbers literal was
    // returned above with whatever count it has.
    if (numbers.size() < 2) return std::nullopt;
    return numbers;
}

// Goes by value, so 5.0 passes and 2.5 does not. The range test must come before the cast, which
// is undefined for a double that does not fit an int. VALUE is left untouched on failure.
bool AsInt(const Literal& literal, int& value) {
    if (literal.kind != Literal::Kind::Number || literal.number != std::floor(literal.number) ||
        literal.number < INT_MIN || literal.number > INT_MAX) {
        return false;
    }
    value = static_cast<int>(literal.number);
    return true;
}

std::string Show(const Literal& literal) {
    switch (literal.kind) {
        case Literal::Kind::String: return Quote(literal.text);
        case Literal::Kind::Numbers: return "(" + literal.text + ")";
        default: return literal.text;
    }
}

const char* KindName(const Literal& literal) {
    switch (literal.kind) {
        case Literal::Kind::Number: return "a number";
        case Literal::Kind::Bool: return "a bool";
        case Literal::Kind::String:
        case Literal::Kind::Word: return "a string";
        case Literal::Kind::None: return "none";
        case Literal::Kind::Numbers: return "a vector";
    }
    return "?";
}

std::string ShowNumber(double number, bool whole) {
    char text[64];
    // Below this bound a double holds each integer exactly and the cast fits a long long. Larger
    // numbers fall through to the forms below, even when marked whole.
    if (whole && std::abs(number) < 9e15) {
        std::snprintf(text, sizeof text, "%lld", static_cast<long long>(number));
        return text;
    }
    // Most values come from float fields: shown as a float they read like what was stored.
    const auto single = static_cast<float>(number);
    // A float 0.1 widens to about 0.100000001490116, survives the round trip and prints in its
    // shortest form, 0.1. A double that no float matches goes on to the eight-digit form.
    if (static_cast<double>(single) == number) {
        const auto [end, error] = std::to_chars(text, text + sizeof text, single);
        if (error == std::errc{}) return std::string(text, end);
    }
    // Sums of frame times in double: eight digits tell apart values further apart than kTolerance.
    std::snprintf(text, sizeof text, "%.8g", number);
    return text;
}

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

std::string Show(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Bool: return value.flag ? "true" : "false";
        case Value::Kind::Number: return ShowNumber(value.number, value.whole);
        case Value::Kind::String: return Quote(value.text);
        // An empty text marks a number that no member carries. The type must be set for an enum in
        // that case, and for a record, as its name is read here.
        case Value::Kind::Enum:
            return value.text.empty() ? ShowNumber(value.number, true) + " (no member of " + value.type->name + ")"
                                      : value.text + " (" + ShowNumber(value.number, true) + ")";
        case Value::Kind::Ref: return value.empty ? "none" : value.text;
        case Value::Kind::Vector:
        case Value::Kind::Color: {
            std::string shown = "(";
            for (std::size_t i = 0; i < value.components.size(); ++i) {
                shown += (i ? ", " : "") + ShowNumber(value.components[i]);
            }
            return shown + ")";
        }
        case Value::Kind::List: return "a list of " + std::to_string(value.count);
        case Value::Kind::Record: return "a " + value.type->name + " record";
        case Value::Kind::Call: return "a method call";
    }
    return "?";
}

std::string KindName(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Bool: return "a bool";
        case Value::Kind::Number: return "a number";
        case Value::Kind::String: return "a string";
        case Value::Kind::Enum: return "a " + value.type->name;
        case Value::Kind::Ref: return "a reference";
        case Value::Kind::Vector: return "a vector";
        case Value::Kind::Color: return "a colour";
        case Value::Kind::List: return "a list";
        case Value::Kind::Record: return "a record";
        case Value::Kind::Call: return "a method call";
    }
    return "?";
}

Comparison Compare(const Value& seen, Op op, const Literal& expected) {
    using K = Literal::Kind;
    const bool equality = op == Op::Eq || op == Op::Ne;
    // Only called once an ordering OP has been turned away: anything other than Eq would be taken
    // as Ne.
    const auto equalOrNot = [op](bool same) { return op == Op::Eq ? same : !same; };
    switch (seen.kind) {
        case Value::Kind::Number:
            if (expected.kind != K::Number) return Unlike(seen, op, expected);
            return Decide(Ordered(seen.number, op, expected.number, seen.angle), seen, op, Show(expected));
        case Value::Kind::Bool:
            if (expected.kind != K::Bool) return Unlike(seen, op, expected);
            if (!equality) return Unordered(seen, op, expected);
            return Decide(equalOrNot(seen.flag == (expected.number != 0)), seen, op, Show(expected));
        case Value::Kind::String: {
            // A bare 12 or true against a text is the text as written: labels show numbers.
            if (expected.kind == K::None || expected.kind == K::Numbers) return Unlike(seen, op, expected);
            if (!equality) return Unordered(seen, op, expected);
            // Compares the spelling, so a text of "12" equals 12 but not 12.0.
            return Decide(equalOrNot(seen.text == expected.text), seen, op, Quote(expected.text));
        }
        case Value::Kind::Enum: {
            double wanted = 0;
            std::string shown;
            if (expected.kind == K::Word || expected.kind == K::String) {
                const auto* member = seen.type->FindMember(expected.text);
                // A misspelt member is an error in the script rather than a failed check, so it is
                // reported as Malformed even under !=, where it would otherwise hold.
                if (!member) {
                    Comparison c;
                    c.result = Comparison::Result::Malformed;
                    c.why = seen.type->name + " has no member " + Quote(expected.text) + " (members: " +
                            MemberList(*seen.type) + ")";
                    return c;
                }
                wanted = member->second;
                shown = member->first + " (" + std::to_string(member->second) + ")";
            } else if (expected.kind == K::Number && expected.whole) {
                wanted = expected.number;
                int whole = 0;
                // The lookup only serves the message. A number without a member, or beyond an int,
                // is still compared and is shown as written.
                const auto* member = AsInt(expected, whole) ? seen.type->FindMember(whole) : nullptr;
                shown = member ? member->first + " (" + expected.text + ")" : expected.text;
            } else {
                return Unlike(seen, op, expected);
            }
            // Enums do have an order, that of their numbers: with members Idle = 0 and Open = 2, a
            // value of Idle passes < Open.
            return Decide(Ordered(seen.number, op, wanted, false), seen, op, shown);
        }
        case Value::Kind::Ref:
            if (expected.kind == K::None) {
                if (!equality) return Unordered(seen, op, expected);
                return Decide(equalOrNot(seen.empty), seen, op, "none");
            }
            // A name stands for the object (or asset) the reference holds.
            if (expected.kind == K::Word || expected.kind == K::String) {
                if (!equality) return Unordered(seen, op, expected);
                // An empty reference equals no name, so it fails == 'Door' and passes != 'Door'.
                return Decide(equalOrNot(!seen.empty && seen.name == expected.text), seen, op,
                              "'" + expected.text + "'");
            }
            return Unlike(seen, op, expected);
        case Value::Kind::Vector:
        case Value::Kind::Color: {
            const auto wanted = Components(expected);
            const std::size_t n = seen.components.size();
            // A colour given without alpha compares r, g, b only.
            const bool fits = wanted && (wanted->size() == n || (seen.kind == Value::Kind::Color && wanted->size() == 3));
            // The count is tested before the operator, so (1, 2) against a three-part vector is
            // reported as unlike rather than unordered.
            if (!fits) return Unlike(seen, op, expected);
            if (!equality) return Unordered(seen, op, expected);
            bool same = true;
            // Runs over the components given, which is what leaves alpha out when only three are;
            // it needs a colour to hold at least three. Under != one differing component is
            // enough.
            for (std::size_t i = 0; i < wanted->size(); ++i) {
                const double gap = seen.angle ? AngleGap(seen.components[i], (*wanted)[i]) : seen.components[i] - (*wanted)[i];
                same = same && std::abs(gap) <= kTolerance;
            }
            std::string shown = "(";
            for (std::size_t i = 0; i < wanted->size(); ++i) shown += (i ? ", " : "") + ShowNumber((*wanted)[i]);
            return Decide(equalOrNot(same), seen, op, shown + ")");
        }
        case Value::Kind::List:
        case Value::Kind::Record:
        case Value::Kind::Call: return Unlike(seen, op, expected);
    }
    return Unlike(seen, op, expected);
}

}  // namespace engine::script
