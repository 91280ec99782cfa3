// The readers of JSON values every content file shares, and the wording of what is wrong with them.
#include "platform/content/ContentParts.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

namespace engine::content {
namespace {

// The closest of CANDIDATES to WORD, when it is close enough to be a slip of the keyboard.
std::string Closest(std::string_view word, const std::vector<std::string>& candidates) {
    // Stays empty when nothing is near enough, which Suggest takes as no suggestion.
    std::string best;
    // A third of the word's length, rounded, kept between 1 and 3: four letters allow 1 edit, five
    // allow 2 and eight or more allow 3.
    std::size_t bestDistance = std::max<std::size_t>(1, std::min<std::size_t>(3, (word.size() + 1) / 3));
    // The work grows with the product of the two lengths, so long words and long candidates are
    // skipped.
    if (word.size() > 64) return best;
    for (const std::string& candidate : candidates) {
        if (candidate.size() > 64) continue;
        std::vector<std::size_t> row(candidate.size() + 1);
        for (std::size_t j = 0; j < row.size(); ++j) row[j] = j;
        for (std::size_t i = 1; i <= word.size(); ++i) {
            // Keeps the previous round's value for J - 1, which the row has already overwritten
            // when it is needed.
            std::size_t diagonal = row[0];
            row[0] = i;
            for (std::size_t j = 1; j <= candidate.size(); ++j) {
                const std::size_t above = row[j];
                row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == candidate[j - 1] ? 0 : 1)});
                diagonal = above;
            }
        }
        // A distance of 0 is the word itself and no suggestion. The limit shrinks to the best
        // distance so far, and among equals the later candidate wins.
        if (row.back() <= bestDistance && row.back() > 0) {
            bestDistance = row.back();
            best = candidate;
        }
    }
    return best;
}

}  // namespace

// Content strings are valid UTF-8 once parsed, but parser messages quote raw bytes; every line
// must stay one line of valid text.
std::string CleanLine(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size();) {
        const auto c = static_cast<unsigned char>(in[i]);
        // The lead byte gives the length of the sequence: 0xC3 >> 5 is 6, so two bytes. A stray
        // continuation byte gives 0 and is replaced.
        const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        // The length is tested before any following byte is read, so a sequence cut off by the end
        // of the text is not read past it. Control characters, newline and tab among them, count
        // as bad.
        bool ok = n > 0 && i + n <= in.size() && (n > 1 || c >= 0x20);
        for (std::size_t k = 1; ok && k < n; ++k) ok = (static_cast<unsigned char>(in[i + k]) & 0xC0) == 0x80;
        if (ok) {
            out.append(in.substr(i, n));
            i += n;
        } else {
            out += '?';
            // Moves on by one byte, so a good character right after a broken lead byte is kept:
            // 0xC3 followed by "(" becomes "?(".
            ++i;
        }
    }
    return out;
}

// A content string as it appears in a message: quoted, escaped, and cut when long.
std::string Quote(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string shown(text.substr(0, kLongest));
    // The cut is made by bytes and can split a character; the replace handler puts a replacement
    // character there where the default one would throw.
    std::string quoted = Json(shown).dump(-1, ' ', false, Json::error_handler_t::replace);
    // Goes in before the closing quote, so the dots stand inside the quotes.
    if (text.size() > kLongest) quoted.insert(quoted.size() - 1, "...");
    return quoted;
}

// LAST stands in for the final comma: a, b and c with " or " give "a, b or c". One item is
// returned bare, and no items give an empty text.
std::string Join(const std::vector<std::string>& items, std::string_view last) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += i + 1 == items.size() ? std::string(last) : std::string(", ");
        out += items[i];
    }
    return out;
}

std::string JoinWith(const std::vector<std::string>& items, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += separator;
        out += items[i];
    }
    return out;
}

// Numbers are shown with their value, while strings, lists and objects are only named, which keeps
// the message short whatever the file holds.
std::string Found(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return v.get<bool>() ? "true" : "false";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "an int (" + v.dump() + ")";
        case Json::value_t::number_float: return "a float (" + v.dump() + ")";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

// RFC 6901: "~" and "/" in keys are escaped.
std::string At(const std::string& pointer, std::string_view key) {
    // Built letter by letter, so the "~" of an inserted "~1" is not escaped again: the key "a/b"
    // gives "/a~1b".
    std::string out = pointer + "/";
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}
std::string At(const std::string& pointer, std::size_t index) { return pointer + "/" + std::to_string(index); }

// "; did you mean ..." for the end of an "(expected ...)" note, when WORD looks like a slip.
std::string Suggest(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string near = Closest(word, candidates);
    return near.empty() ? std::string() : "; did you mean " + Quote(near) + "?";
}

// Returns nothing after a syntax error or an unrepresentable number, with the report already made.
std::optional<Json> Parse(const std::string& text, const Report& report) {
    try {
        return Json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const Json::parse_error& e) {
        // BYTE counts from 1 and names the last character read.
        const std::size_t offset = std::min(e.byte > 0 ? e.byte - 1 : 0, text.size());
        // The line is one more than the newlines before the offset.
        const std::size_t line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
        const std::size_t newline = text.rfind('\n', offset == 0 ? std::string::npos : offset - 1);
        // The distance from the last newline before the offset, in bytes: in "{\n x" the x is at
        // offset 3 and the newline at 1, so column 2. Offset 0 is handled apart, as there is
        // nothing before it to search.
        const std::size_t column = newline == std::string::npos || offset == 0 ? offset + 1 : offset - newline;
        std::string what = e.what();
        // nlohmann's text starts "[json.exception...] parse error at line L, column C: "; the
        // position is given in front already.
        if (const std::size_t at = what.find("parse error"); at != std::string::npos) {
            if (const std::size_t colon = what.find(": ", at); colon != std::string::npos) what = what.substr(colon + 2);
        }
        report.Line(report.File() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what);
    } catch (const Json::exception& e) {
        // A number too large for a double has no position of its own; find where it is written.
        std::string what = e.what();
        // Drops the library's bracketed exception name from the front of the text.
        if (const std::size_t bracket = what.find("] "); bracket != std::string::npos) what = what.substr(bracket + 2);
        std::size_t line = 0, column = 0;
        if (const std::size_t quote = what.find('\''); quote != std::string::npos) {
            // The library quotes the number it could not hold, so the text between the first and
            // the last quote can be looked up in the source; the first place it occurs is the one
            // reported.
            const std::string token = what.substr(quote + 1, what.rfind('\'') - quote - 1);
            if (const std::size_t at = token.empty() ? std::string::npos : text.find(token); at != std::string::npos) {
                line = 1 + static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
                const std::size_t newline = at == 0 ? std::string::npos : text.rfind('\n', at - 1);
                column = newline == std::string::npos ? at + 1 : at - newline;
            }
        }
        if (line > 0) {
            report.Line(report.File() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": malformed JSON: " + what);
        } else {
            report("", "malformed JSON: " + what);
        }
    }
    return std::nullopt;
}

// Reports every unknown key and does not stop the caller. NOTE replaces the word "expected " and
// so has to bring its own trailing space.
void CheckKeys(const Json& v, const std::string& pointer, const std::vector<std::string>& keys, const Report& report,
               const std::string& note) {
    for (const auto& item : v.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) != keys.end()) continue;
        report(At(pointer, item.key()), "unknown key " + Quote(item.key()) + " (" + (note.empty() ? "expected " : note) +
                                            Join(keys) + Suggest(item.key(), keys) + ")");
    }
}

bool ReadInt(const Json& v, const std::string& pointer, const Report& report, int& out) {
    // Has to come before the test for integers, which is true for unsigned numbers as well: a
    // value above the signed 64-bit range would be changed by the conversion below.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        if (n > static_cast<std::uint64_t>(INT_MAX)) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n < INT_MIN || n > INT_MAX) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
        out = static_cast<int>(n);
        return true;
    }
    if (v.is_number_float()) {
        // Integers too long for 64 bits are read as floats; they are still integers.
        const double d = v.get<double>();
        // 1e20 is told that it is out of range. 1.5 and 2.0 fall through and are told that an int
        // was expected, so a small whole number written as a float is refused.
        if (std::isfinite(d) && std::trunc(d) == d && std::abs(d) > INT_MAX) {
            report(pointer, v.dump() + " is out of range for an int (-2147483648..2147483647)");
            return false;
        }
    }
    return report.Expected(pointer, "an int", v);
}

// Whole numbers are accepted too. The range is tested on the double, because converting a double
// beyond the float range is undefined behaviour.
bool ReadFloat(const Json& v, const std::string& pointer, const Report& report, float& out) {
    if (!v.is_number()) return report.Expected(pointer, "a float", v);
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > FLT_MAX) {
        report(pointer, v.dump() + " is out of range for a float");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool ReadDouble(const Json& v, const std::string& pointer, const Report& report, double& out) {
    if (!v.is_number()) return report.Expected(pointer, "a number", v);
    // OUT is written before the test, so its value counts only when the result is true.
    out = v.get<double>();
    if (!std::isfinite(out)) {
        report(pointer, v.dump() + " is out of range");
        return false;
    }
    return true;
}

bool ReadString(const Json& v, const std::string& pointer, const Report& report, std::string& out) {
    if (!v.is_string()) return report.Expected(pointer, "a string", v);
    out = v.get<std::string>();
    return true;
}

bool ReadBool(const Json& v, const std::string& pointer, const Report& report, bool& out) {
    if (!v.is_boolean()) return report.Expected(pointer, "true or false", v);
    out = v.get<bool>();
    return true;
}

// OUT needs room for N floats and may be partly filled on failure; SHAPE is the wording for the
// message. The vector readers pass a local array so that their own OUT stays untouched.
bool ReadFloats(const Json& v, const std::string& pointer, const Report& report, std::size_t n, float* out,
                const char* shape) {
    if (!v.is_array() || v.size() != n) {
        // A list of the wrong length is told its length, which "a list" alone would not show.
        if (v.is_array()) {
            report(pointer, std::string("expected ") + shape + ", found a list of " + std::to_string(v.size()));
            return false;
        }
        return report.Expected(pointer, shape, v);
    }
    bool ok = true;
    // ReadFloat stands first so that one bad element does not hide the next.
    for (std::size_t i = 0; i < n; ++i) ok = ReadFloat(v[i], At(pointer, i), report, out[i]) && ok;
    return ok;
}

bool ReadVec2(const Json& v, const std::string& pointer, const Report& report, Vec2& out) {
    float f[2];
    if (!ReadFloats(v, pointer, report, 2, f, "[x, y]")) return false;
    out = Vec2(f[0], f[1]);
    return true;
}

bool ReadVec3(const Json& v, const std::string& pointer, const Report& report, Vec3& out) {
    float f[3];
    if (!ReadFloats(v, pointer, report, 3, f, "[x, y, z]")) return false;
    out = Vec3(f[0], f[1], f[2]);
    return true;
}

namespace {

// Gives -1 for anything that is not a hex digit, which ReadColor tests before it accepts the pair.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Takes a hex string or a list of numbers and writes OUT only when every channel is good.
bool ReadColor(const Json& v, const std::string& pointer, const Report& report, Color& out) {
    const char* const expected = "a colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#rrggbb\" or \"#rrggbbaa\")";
    if (v.is_string()) {
        const std::string& text = v.get_ref<const std::string&>();
        // Starting at 1 makes a colour without alpha opaque.
        float channel[4] = {1, 1, 1, 1};
        // Both lengths are odd, so after the "#" the digits come in pairs and text[i + 1] stays
        // inside the string.
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); i += 2) {
            const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
            ok = hi >= 0 && lo >= 0;
            // The pairs start at 1, 3, 5 and 7, and half of that is the channel. "#ff8000" gives
            // 1, 128 / 255 or about 0.502, and 0.
            channel[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        if (!ok) {
            report(pointer, "expected " + std::string(expected) + ", found " + Quote(text));
            return false;
        }
        out = {channel[0], channel[1], channel[2], channel[3]};
        return true;
    }
    if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return report.Expected(pointer, expected, v);
    float channel[4] = {1, 1, 1, 1};
    bool ok = true;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // The range is tested only after a successful read, so a channel gets one message and not
        // two.
        if (!ReadFloat(v[i], At(pointer, i), report, channel[i])) {
            ok = false;
        } else if (channel[i] < 0 || channel[i] > 1) {
            report(At(pointer, i), "colour channels go from 0 to 1, found " + v[i].dump());
            ok = false;
        }
    }
    if (ok) out = {channel[0], channel[1], channel[2], channel[3]};
    return ok;
}

}  // namespace engine::content
