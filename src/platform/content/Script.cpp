/*
 * Runs a line-based script against a World and returns 0 when it passes, 1 when a line fails and 2
 * when the script or its set-up is malformed. The whole text is split, read through the command
 * table and checked against the type registry before any line runs, so a slip in the last line
 * stops the script at once. The commands then run in order until the first failure, and the first
 * one that acts loads a scene and runs a frame. Paths are resolved again in the live world
 * whenever they are used.
 */
#include "platform/content/Script.h"

#include "platform/content/ScriptPath.h"
#include "platform/content/ScriptValue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/input/InputEvents.h"
#include "platform/store/Store.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine::script {
namespace {

constexpr double kDefaultFrameSeconds = 1.0 / 60.0;
constexpr double kDefaultWithinSeconds = 30;
constexpr double kDefaultNearMeters = 0.5;
// Times become whole frames: a day of game time at the shortest frame is under a billion frames,
// so the count always fits, and a script cannot ask for a wait that never ends.
constexpr double kMaxScriptSeconds = 24 * 60 * 60;
// At this frame time a day is 86400 / 0.0001 = 864000000 frames, which fits even a 32-bit long.
// Lowering it or raising the longest wait needs that sum done again.
constexpr double kMinFrameSeconds = 1e-4;
constexpr double kMaxFrameSeconds = 1;

// The quotes are gone from the text, so the flag is what tells a quoted word from a bare one:
// commands, paths and operators are refused when quoted.
struct Token {
    std::string text;
    bool quoted = false;
};

// Drops a carriage return at the end as well, so a script with Windows line ends is echoed cleanly
// in failure messages.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) text.remove_suffix(1);
    return text;
}

// No newline here, because Parse has already cut the text into lines.
bool Space(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Words split at blanks; "..." is one word with \" and \\ inside; # at the start of a word ends the line.
bool Tokenize(std::string_view line, std::vector<Token>& tokens, std::string& why) {
    // The caller uses one vector for all lines, so the words of the line before have to go.
    tokens.clear();
    std::size_t at = 0;
    while (true) {
        while (at < line.size() && Space(line[at])) ++at;
        // Reached only at the start of a word, so "a#b" is one word and "a #b" is "a" with a
        // comment. A blank line succeeds with no tokens.
        if (at == line.size() || line[at] == '#') return true;
        Token token;
        if (line[at] == '"') {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < line.size()) {
                const char c = line[at++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                if (c == '\\') {
                    // A backslash as the last character leaves the string unclosed and is reported
                    // as that.
                    if (at == line.size()) break;
                    const char escaped = line[at++];
                    if (escaped != '"' && escaped != '\\') {
                        why = std::string("unknown escape \\") + escaped + " in a string (only \\\" and \\\\)";
                        return false;
                    }
                    token.text += escaped;
                } else {
                    token.text += c;
                }
            }
            if (!closed) {
                why = "unterminated string";
                return false;
            }
            // Refuses "a"b, which would otherwise split into two words with no blank between them.
            if (at < line.size() && !Space(line[at])) {
                why = "text right after a closing quote";
                return false;
            }
        } else {
            while (at < line.size() && !Space(line[at])) {
                if (line[at] == '"') {
                    why = "a quote inside a word (strings start with a quote)";
                    return false;
                }
                token.text += line[at++];
            }
        }
        tokens.push_back(std::move(token));
    }
}

// One record for all forms. Compare uses path, op and value; Active and Inactive the path; Pref
// text, op and value; Log, NoLog and Scene the text; Near both paths and the distance.
struct Expectation {
    enum class Kind { Compare, Active, Inactive, Pref, Log, NoLog, Scene, Near };
    Kind kind = Kind::Compare;
    Path path;
    Path other;
    Op op = Op::Eq;
    Literal value;
    std::string text;  // pref key, log text, scene name
    double meters = kDefaultNearMeters;
};

enum class Verb { Pref, Scene, Dt, Wait, WaitFor, Call, Tap, Place, Set, Key, Touch, Mark, Expect };

// One line, ready to run. The reader for its verb fills only the members that verb needs; the line
// number and the trimmed source are kept for failure messages.
struct Command {
    Verb verb = Verb::Mark;
    int line = 0;
    std::string source;
    std::string word;      // pref key, scene name, key name
    std::string prefType;  // int, float, string
    Path path;
    Path other;
    std::optional<Literal> value;
    std::vector<Literal> args;  // call
    double seconds = 0;  // dt, wait, waitfor's limit
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vec2 position{0, 0};
    int id = 0;
    Expectation expect;
};

// Lines that only set the run up; the first other line starts the world.
bool Acts(Verb verb) { return verb != Verb::Pref && verb != Verb::Scene && verb != Verb::Dt && verb != Verb::Mark; }

using Tokens = std::span<const Token>;

std::string Usage(std::string_view form) { return "wrong arguments: " + std::string(form); }

std::string BadNumber(const Token& token) { return "bad number " + Quote(token.text); }

// Like the other readers it returns an empty string on success and the reason otherwise. SECONDS
// may have been written even when the value is refused.
std::string ReadSeconds(const Token& token, double& seconds, bool positive) {
    if (token.quoted || !ParseNumber(token.text, seconds)) return BadNumber(token);
    // Has to come before the sign test, which a NaN would pass.
    if (!std::isfinite(seconds)) return Quote(token.text) + " is not a finite number";
    if (positive ? seconds <= 0 : seconds < 0) {
        return Quote(token.text) + (positive ? " must be more than 0 seconds" : " must be 0 seconds or more");
    }
    return {};
}

// A wait or a limit, counted in frames.
std::string ReadDuration(const Token& token, double& seconds) {
    // Zero is allowed: wait 0 runs no frame and within 0 checks once.
    if (std::string why = ReadSeconds(token, seconds, false); !why.empty()) return why;
    if (seconds > kMaxScriptSeconds) {
        return Quote(token.text) + " is more than " + ShowNumber(kMaxScriptSeconds) + " seconds (a day of game time)";
    }
    return {};
}

std::string ReadPath(const Token& token, Path& path) {
    if (token.quoted) return "a path is written without quotes: " + Quote(token.text);
    std::string why;
    return ParsePath(token.text, path, why) ? std::string{} : why;
}

// One value, or two to four numbers written apart (a vector or colour).
std::string ReadValue(Tokens tokens, Literal& value) {
    // A single word may be any literal, and the quoted flag goes along so that a quoted number can
    // be told from a bare one.
    if (tokens.size() == 1) {
        value = MakeLiteral(tokens[0].text, tokens[0].quoted);
        return {};
    }
    // "1 2 3" becomes one value of three numbers. One word that is not a bare number refuses the
    // whole group and is named in the message.
    if (tokens.size() >= 2 && tokens.size() <= 4) {
        std::vector<double> numbers;
        for (const Token& token : tokens) {
            double number = 0;
            if (token.quoted || !ParseNumber(token.text, number)) {
                return "one value expected (quote text that has spaces), or 2 to 4 numbers; " + BadNumber(token);
            }
            numbers.push_back(number);
        }
        value = MakeNumbers(std::move(numbers));
        return {};
    }
    return tokens.empty() ? "a value is missing" : "one value expected (quote text that has spaces), or 2 to 4 numbers";
}

// Run while the script is read, so a misspelt scene is reported with the build list before
// anything is loaded.
std::string SceneKnown(const World& world, const std::string& name) {
    if (world.HasScene(name)) return {};
    std::string list;
    for (const std::string& scene : world.BuildList()) list += (list.empty() ? "" : ", ") + scene;
    return "no scene named " + Quote(name) + " (build list: " + (list.empty() ? "empty" : list) + ")";
}

// One command of the script language: the word that starts its line, its usage line as
// docs/scenario-scripts.md writes it (the text of its "wrong arguments"), and the reader of its
// arguments, which fills C from ARGS (the words after the command's) and returns why they are
// wrong, or nothing.
struct CommandForm {
    std::string_view word;
    Verb verb;
    std::string_view usage;
    std::string (*read)(const CommandForm& form, Tokens args, const World& world, Command& c);
};

// Declared ahead because the two need each other: the table names the readers, and ReadExpectation
// takes its usage text from the table.
std::span<const CommandForm> Commands();  // the table, below the readers it names

// The result of the search is dereferenced without a test, so every Verb must have a row in
// kCommands.
const CommandForm& FormOf(Verb verb) {
    const std::span<const CommandForm> commands = Commands();
    return *std::find_if(commands.begin(), commands.end(), [verb](const CommandForm& form) { return form.verb == verb; });
}

std::string Usage(const CommandForm& form) { return Usage(form.usage); }

std::string ReadExpectation(Tokens tokens, const World& world, Expectation& e) {
    // What follows the word of expect's usage line: every form an expectation takes.
    const CommandForm& expect = FormOf(Verb::Expect);
    // Cuts off the word and the blank after it, so the usage text of expect has to begin with
    // exactly these.
    const std::string forms(expect.usage.substr(expect.word.size() + 1));
    if (tokens.empty()) return Usage("an expectation is missing (" + forms + ")");
    // A quoted first word is taken as empty and matches none of the forms below. It ends up as a
    // comparison, where ReadPath refuses it for its quotes.
    const std::string first = tokens[0].quoted ? std::string{} : tokens[0].text;
    const auto readOp = [](const Token& token, Op& op) -> std::string {
        const auto parsed = token.quoted ? std::nullopt : ParseOp(token.text);
        if (!parsed) return "unknown OP " + Quote(token.text) + " (use == != < <= > >=)";
        op = *parsed;
        return {};
    };
    // These words are tested before a path is tried, so a path that is exactly one of them cannot
    // start a comparison.
    if (first == "active" || first == "inactive") {
        e.kind = first == "active" ? Expectation::Kind::Active : Expectation::Kind::Inactive;
        if (tokens.size() != 2) return Usage(first + " PATH");
        return ReadPath(tokens[1], e.path);
    }
    if (first == "pref") {
        e.kind = Expectation::Kind::Pref;
        // Four is the least: everything after the operator belongs to the value, which may be
        // several numbers.
        if (tokens.size() < 4) return Usage("pref KEY OP VALUE");
        e.text = tokens[1].text;
        if (std::string why = readOp(tokens[2], e.op); !why.empty()) return why;
        return ReadValue(tokens.subspan(3), e.value);
    }
    if (first == "log" || first == "nolog") {
        e.kind = first == "log" ? Expectation::Kind::Log : Expectation::Kind::NoLog;
        if (tokens.size() != 2) return Usage(first + " \"TEXT\" (quote text that has spaces)");
        e.text = tokens[1].text;
        // Every line contains the empty text, so log would hold at the first line of any kind and
        // nolog would fail there.
        if (e.text.empty()) return "the log text is empty";
        return {};
    }
    if (first == "scene") {
        e.kind = Expectation::Kind::Scene;
        if (tokens.size() != 2) return Usage("scene NAME");
        e.text = tokens[1].text;
        return SceneKnown(world, e.text);
    }
    if (first == "near") {
        e.kind = Expectation::Kind::Near;
        if (tokens.size() != 3 && tokens.size() != 4) return Usage("near PATH PATH [METERS]");
        if (std::string why = ReadPath(tokens[1], e.path); !why.empty()) return why;
        if (std::string why = ReadPath(tokens[2], e.other); !why.empty()) return why;
        // Without a fourth word the distance keeps its default of 0.5.
        if (tokens.size() == 4) return ReadSeconds(tokens[3], e.meters, false);
        return {};
    }
    e.kind = Expectation::Kind::Compare;
    if (tokens.size() < 3) return Usage(expect);
    if (std::string why = ReadPath(tokens[0], e.path); !why.empty()) return why;
    if (std::string why = readOp(tokens[1], e.op); !why.empty()) return why;
    return ReadValue(tokens.subspan(2), e.value);
}

// Checks the value against its type now, so Pref can convert it later without a test of its own.
std::string ReadPref(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 3) return Usage(form);
    c.word = args[0].text;
    c.prefType = args[1].text;
    Literal value = MakeLiteral(args[2].text, args[2].quoted);
    int whole = 0;
    if (c.prefType == "int") {
        // The number itself is dropped; only whether it is an int matters here.
        if (!AsInt(value, whole)) return "pref " + c.word + ": " + Quote(args[2].text) + " is not an int";
    } else if (c.prefType == "float") {
        if (value.kind != Literal::Kind::Number) return "pref " + c.word + ": " + BadNumber(args[2]);
    } else if (c.prefType != "string") {
        return "pref " + c.word + ": unknown type " + Quote(c.prefType) + " (int, float or string)";
    }
    c.value = value;
    return {};
}

std::string ReadScene(const CommandForm& form, Tokens args, const World& world, Command& c) {
    if (args.size() != 1) return Usage(form);
    c.word = args[0].text;
    return SceneKnown(world, c.word);
}

std::string ReadDt(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 1) return Usage(form);
    if (std::string why = ReadSeconds(args[0], c.seconds, true); !why.empty()) return why;
    // ReadSeconds has already refused zero and less. This range keeps the division in FramesFor
    // within the frame count reckoned for the constants above.
    if (c.seconds < kMinFrameSeconds || c.seconds > kMaxFrameSeconds) {
        return "frame time " + Quote(args[0].text) + " is outside " + ShowNumber(kMinFrameSeconds) + " to " +
               ShowNumber(kMaxFrameSeconds) + " seconds";
    }
    return {};
}

std::string ReadWait(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 1) return Usage(form);
    return ReadDuration(args[0], c.seconds);
}

// "waitfor pref coins >= 5 within 10" has six words after the command: the last two set the limit
// to 10 and the first four are read as the expectation.
std::string ReadWaitFor(const CommandForm&, Tokens args, const World& world, Command& c) {
    const auto count = args.size();
    c.seconds = kDefaultWithinSeconds;
    Tokens expectation = args;
    // Looks at the last word but one, and only when it is bare, so a quoted "within" stays part of
    // the expectation.
    if (count >= 2 && !args[count - 2].quoted && args[count - 2].text == "within") {
        if (std::string why = ReadDuration(args[count - 1], c.seconds); !why.empty()) return why;
        expectation = args.first(count - 2);
    }
    return ReadExpectation(expectation, world, c.expect);
}

// The last part of the path is the method and the rest leads to the component. The arguments are
// kept as literals, as their types are known only once the method has been looked up.
std::string ReadCall(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.empty()) return Usage(form);
    if (std::string why = ReadPath(args[0], c.path); !why.empty()) return why;
    // At least two parts are needed because Check and Call drop the last one and resolve the rest.
    if (c.path.segments.size() < 2) return "call names a method after its type: Type.Method";
    if (!c.path.segments.back().indices.empty()) return "a method name takes no index: " + Quote(c.path.text);
    for (const Token& arg : args.subspan(1)) c.args.push_back(MakeLiteral(arg.text, arg.quoted));
    return {};
}

std::string ReadTap(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 1) return Usage(form);
    return ReadPath(args[0], c.path);
}

std::string ReadPlace(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 3 || args[1].quoted || args[1].text != "at") return Usage(form);
    if (std::string why = ReadPath(args[0], c.path); !why.empty()) return why;
    return ReadPath(args[2], c.other);
}

std::string ReadSet(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() < 2) return Usage(form);
    if (std::string why = ReadPath(args[0], c.path); !why.empty()) return why;
    Literal value;
    if (std::string why = ReadValue(args.subspan(1), value); !why.empty()) return why;
    c.value = value;
    return {};
}

// The name of the key is passed on as written, with no check against known keys.
std::string ReadKey(const CommandForm& form, Tokens args, const World&, Command& c) {
    if (args.size() != 2 || (args[0].text != "down" && args[0].text != "up")) return Usage(form);
    c.down = args[0].text == "down";
    c.word = args[1].text;
    return {};
}

// Without a fourth word the id stays 0, so a script with one finger can leave it out.
std::string ReadTouch(const CommandForm& form, Tokens args, const World&, Command& c) {
    const auto count = args.size();
    if (count != 3 && count != 4) return Usage(form);
    const std::string& phase = args[0].text;
    if (phase == "down") c.phase = TouchPhase::Began;
    else if (phase == "move") c.phase = TouchPhase::Moved;
    else if (phase == "up") c.phase = TouchPhase::Ended;
    else return Usage(form);
    double x = 0;
    double y = 0;
    if (args[1].quoted || !ParseNumber(args[1].text, x)) return BadNumber(args[1]);
    if (args[2].quoted || !ParseNumber(args[2].text, y)) return BadNumber(args[2]);
    c.position = Vec2(static_cast<float>(x), static_cast<float>(y));
    if (count == 4 && !AsInt(MakeLiteral(args[3].text, args[3].quoted), c.id)) {
        return "touch id " + Quote(args[3].text) + " is not a whole number";
    }
    return {};
}

// Refuses arguments, so a note written after mark without a "#" is an error.
std::string ReadMark(const CommandForm& form, Tokens args, const World&, Command&) {
    return args.empty() ? std::string{} : Usage(form);
}

std::string ReadExpect(const CommandForm&, Tokens args, const World& world, Command& c) {
    return ReadExpectation(args, world, c.expect);
}

// In the order the unknown-command message lists them.
constexpr CommandForm kCommands[] = {
    {"pref", Verb::Pref, "pref KEY int|float|string VALUE", ReadPref},
    {"scene", Verb::Scene, "scene NAME", ReadScene},
    {"dt", Verb::Dt, "dt SECONDS", ReadDt},
    {"wait", Verb::Wait, "wait SECONDS", ReadWait},
    {"waitfor", Verb::WaitFor, "waitfor EXPECTATION [within SECONDS]", ReadWaitFor},
    {"call", Verb::Call, "call PATH [ARG ...]", ReadCall},
    {"tap", Verb::Tap, "tap PATH", ReadTap},
    {"place", Verb::Place, "place PATH at PATH", ReadPlace},
    {"set", Verb::Set, "set PATH VALUE", ReadSet},
    {"key", Verb::Key, "key down|up KEY", ReadKey},
    {"touch", Verb::Touch, "touch down|move|up X Y [ID]", ReadTouch},
    {"mark", Verb::Mark, "mark", ReadMark},
    {"expect", Verb::Expect,
     "expect PATH OP VALUE, active PATH, inactive PATH, pref KEY OP VALUE, log \"TEXT\", nolog \"TEXT\", scene NAME "
     "or near PATH PATH [METERS]",
     ReadExpect},
};

std::span<const CommandForm> Commands() { return kCommands; }

// Needs at least one token, which holds because Parse skips blank lines.
std::string ReadCommand(Tokens tokens, const World& world, Command& c) {
    const std::string& verb = tokens[0].text;
    if (tokens[0].quoted) return "unknown command " + Quote(verb);
    for (const CommandForm& form : Commands()) {
        if (form.word != verb) continue;
        c.verb = form.verb;
        // The form passes itself to its reader, which takes the usage text from it.
        return form.read(form, tokens.subspan(1), world, c);
    }
    std::string known;
    for (const CommandForm& form : Commands()) known += (known.empty() ? "" : ", ") + std::string(form.word);
    return "unknown command " + Quote(verb) + " (" + known + ")";
}

// VALUE as an argument of KIND; REFUSED says it is not one. WORLD null checks against the
// registry alone.
Outcome MakeArg(World* world, ArgKind kind, const Literal& value, const std::string& name, const std::string& refused,
                MethodArg& arg) {
    // Builds the refusal from the caller's opening words, which already name the method and the
    // argument's place, followed by the value and its kind.
    const auto refuse = [&] { return Outcome::Malformed(refused + ", not " + Show(value) + " (" + KindName(value) + ")"); };
    switch (kind) {
        case ArgKind::Int: {
            int whole = 0;
            if (!AsInt(value, whole)) return refuse();
            // A whole number is stored as an int and the Float case stores a float, so the type
            // held by ARG follows the method and not how the number was written.
            arg = whole;
            return Outcome::Ok();
        }
        case ArgKind::Float:
            if (value.kind != Literal::Kind::Number) return refuse();
            arg = static_cast<float>(value.number);
            return Outcome::Ok();
        case ArgKind::Bool:
            if (value.kind != Literal::Kind::Bool) return refuse();
            arg = value.number != 0;
            return Outcome::Ok();
        case ArgKind::String:
            // none is refused as text, while for an object below it stands for an empty reference.
            if (value.kind == Literal::Kind::None) return refuse();
            arg = value.text;
            return Outcome::Ok();
        case ArgKind::Object: {
            if (value.kind == Literal::Kind::None) {
                arg = Ref<GameObject>();
                return Outcome::Ok();
            }
            // A path is a bare word, so a quoted path, a number or true is refused before any
            // lookup.
            if (value.kind != Literal::Kind::Word) return refuse();
            Place place;
            if (Outcome found = ResolveText(world, value.text, "the argument of " + name, place); !found.IsOk()) {
                return found;
            }
            GameObject* object = nullptr;
            if (Outcome found = ObjectOf(place, object); !found.IsOk()) return found;
            // When there is no world this reference counts for nothing: Check throws the arguments
            // away and Call makes them again with the live world.
            arg = Ref<GameObject>(object);
            return Outcome::Ok();
        }
        case ArgKind::None: break;
    }
    return Outcome::Ok();
}

// The arguments of the overload of METHOD that GIVEN counts; WORLD null checks them against the
// registry alone.
Outcome MakeArgs(World* world, const TypeInfo& type, const std::string& method, const std::vector<Literal>& given,
                 std::vector<MethodArg>& args) {
    const std::string name = type.name + "." + method;
    args.clear();
    // Overloads are told apart by the number of arguments alone; their types are tested
    // afterwards.
    const MethodInfo* overload = type.FindMethod(method, given.size());
    if (!overload) {
        // From here on just the wording differs: no arguments given, a method that takes none, or
        // the wrong number, where the given values are listed.
        const std::string takes = type.Takes(method);
        if (given.empty()) {
            return Outcome::Malformed(name + " takes " + takes +
                                      (type.FindMethod(method, 1) ? "; the argument is missing" : "; the arguments are missing"));
        }
        if (takes == ToString(ArgKind::None)) return Outcome::Malformed(name + " takes no argument");
        std::string shown;
        for (const Literal& value : given) shown += (shown.empty() ? "" : " ") + Show(value);
        return Outcome::Malformed(name + " takes " + takes + ", given " + std::to_string(given.size()) +
                                  (given.size() == 1 ? " argument: " : " arguments: ") + shown);
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        // In range, because the overload was picked for exactly this number of arguments.
        const ArgKind kind = overload->args[i];
        const std::string refused =
            name + " takes " + ToString(kind) + (given.size() == 1 ? "" : " as argument " + std::to_string(i + 1));
        MethodArg arg;
        if (Outcome made = MakeArg(world, kind, given[i], name, refused, arg); !made.IsOk()) return made;
        args.push_back(std::move(arg));
    }
    return Outcome::Ok();
}

Outcome FindMethod(const TypeInfo& type, const std::string& name) {
    if (type.FindMethod(name)) return Outcome::Ok();
    return Outcome::Malformed(type.name + " has no method " + Quote(name) + " (methods: " + MethodList(type) + ")");
}

// Everything about a line the registry can tell before the world runs.
Outcome Check(const Command& c) {
    // A walk without a world, so only names and types are looked up. Call, Set and the
    // expectations resolve their paths again when they run.
    const Walk registry;
    Place place;
    // Tests that a path can lead to an object. The object itself is ignored, since there is no
    // world to find it in.
    const auto object = [&](const Path& path, bool includeInactive) {
        Walk walk;
        walk.includeInactive = includeInactive;
        if (Outcome found = Resolve(path, walk, place); !found.IsOk()) return found;
        GameObject* ignored = nullptr;
        return ObjectOf(place, ignored);
    };
    switch (c.verb) {
        case Verb::Call: {
            Walk walk;
            // Leaves out the method name: "Door.Open" resolves "Door" and then looks for Open on
            // its type.
            walk.segments = c.path.segments.size() - 1;
            if (Outcome found = Resolve(c.path, walk, place); !found.IsOk()) return found;
            Component* component = nullptr;
            const TypeInfo* type = nullptr;
            if (Outcome found = ComponentOf(place, component, type); !found.IsOk()) return found;
            // The type cannot be told without the world, so the method is looked up when the line
            // runs.
            if (!type) return Outcome::Ok();
            const std::string& method = c.path.segments.back().name;
            if (Outcome found = FindMethod(*type, method); !found.IsOk()) return found;
            std::vector<MethodArg> ignored;
            return MakeArgs(nullptr, *type, method, c.args, ignored);
        }
        case Verb::Tap: return object(c.path, false);
        case Verb::Place:
            if (Outcome found = object(c.path, false); !found.IsOk()) return found;
            return object(c.other, false);
        case Verb::Set:
            if (Outcome found = Resolve(c.path, registry, place); !found.IsOk()) return found;
            // The value is set, because ReadSet fails a line without one.
            return CheckWrite(place, *c.value);
        case Verb::Expect:
        case Verb::WaitFor: {
            const Expectation& e = c.expect;
            switch (e.kind) {
                case Expectation::Kind::Compare:
                    if (Outcome found = Resolve(e.path, registry, place); !found.IsOk()) return found;
                    if (place.at == Place::At::Field && place.valueType->kind == ValueKind::Enum) {
                        // A made-up value of the right enum: whether the comparison holds is
                        // ignored, and just a malformed one counts. A misspelt enum name is thus
                        // found before the run and not after a long wait.
                        Value probe;
                        probe.kind = Value::Kind::Enum;
                        probe.type = place.valueType;
                        const Comparison compared = Compare(probe, e.op, e.value);
                        if (compared.result == Comparison::Result::Malformed) return Outcome::Malformed(compared.why);
                    }
                    return Outcome::Ok();
                case Expectation::Kind::Active:
                // Inactive objects are included, as they are what these two forms ask about.
                case Expectation::Kind::Inactive: return object(e.path, true);
                case Expectation::Kind::Near:
                    if (Outcome found = object(e.path, false); !found.IsOk()) return found;
                    return object(e.other, false);
                default: return Outcome::Ok();
            }
        }
        default: return Outcome::Ok();
    }
}

// The starting point for verdicts: Evaluate and its helpers fill in both texts and set Held
// afterwards if the test passes, so a failure already has its message.
Comparison NotHeld(std::string expected, std::string seen) {
    Comparison c;
    c.expected = std::move(expected);
    c.seen = std::move(seen);
    return c;
}

// For an expectation that makes no sense, as opposed to one that does not hold. WaitFor gives up
// on it at once, since more frames would not help.
Comparison Unsound(std::string why) {
    Comparison c;
    c.result = Comparison::Result::Malformed;
    c.why = std::move(why);
    return c;
}

std::string ShowPosition(const Vec3& p) {
    return "(" + ShowNumber(p.x) + ", " + ShowNumber(p.y) + ", " + ShowNumber(p.z) + ")";
}

// The state of one run. It keeps references to the world and the output stream, so both have to
// outlive it, and it cannot be copied because the log sink holds a pointer to this object.
class Runner {
public:
    Runner(World& world, std::string_view name, std::ostream& out)
        : world_(world), name_(name), out_(out), sink_(Log::AddSink([this](LogLevel, std::string_view line) {
              log_.emplace_back(line);
          })) {}
    // Runs before the members are destroyed, so no log line can reach log_ once it is gone.
    ~Runner() { Log::RemoveSink(sink_); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int Run(std::string_view text) {
        std::vector<Command> commands;
        // Nothing has touched the world yet, so a malformed script leaves it as it was.
        if (!Parse(text, commands)) return 2;
        // Events a previous run left behind would reach this run's first frame.
        InputQueue::Scripted().Clear();
        for (const Command& c : commands) {
            Result result = Result::Ok;
            try {
                // Begin goes before the first line that acts, so set-up lines above it have
                // already taken effect. The line itself runs only if the scene came up.
                result = Acts(c.verb) && !started_ ? Begin(c) : Result::Ok;
                if (result == Result::Ok) result = Execute(c);
            } catch (const std::exception& e) {
                // Stops an exception from a frame or a scene load from leaving Run and ties it to
                // the script line that was running.
                result = ActionFailed(c, "the line to run", std::string("an exception: ") + e.what());
            }
            if (result == Result::Failed) return 1;
            if (result == Result::Malformed) return 2;
        }
        // A script of set-up lines alone still builds its first scene, so that it checks that much.
        if (!started_ && !commands.empty()) {
            // There is no acting line to blame here, so the last set-up line is named. A script
            // with no commands at all returns 0 without loading anything.
            const Result result = Begin(commands.back());
            if (result != Result::Ok) return result == Result::Failed ? 1 : 2;
        }
        return 0;
    }

private:
    enum class Result { Ok, Failed, Malformed };

    bool Parse(std::string_view text, std::vector<Command>& commands) {
        std::vector<Token> tokens;
        int number = 0;
        // Runs up to and including the end of the text, so a last line without a newline is read
        // too. After a final newline this gives one more empty line, which is skipped.
        for (std::size_t start = 0; start <= text.size();) {
            std::size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view line = text.substr(start, end - start);
            start = end + 1;
            // Counts blank and comment lines as well, so the number matches what an editor shows.
            ++number;
            std::string why;
            if (!Tokenize(line, tokens, why)) {
                Report(number, why);
                return false;
            }
            if (tokens.empty()) continue;
            Command c;
            c.line = number;
            c.source = std::string(Trim(line));
            why = ReadCommand(tokens, world_, c);
            if (why.empty()) {
                // Check expects a fully read command, so it runs only when the reader found
                // nothing wrong.
                const Outcome checked = Check(c);
                if (!checked.IsOk()) why = checked.message;
            }
            if (!why.empty()) {
                Report(number, why);
                return false;
            }
            commands.push_back(std::move(c));
        }
        return true;
    }

    // The first line that acts loads the first scene and runs one frame, so it finds the scene
    // built, awoken and started.
    Result Begin(const Command& c) {
        // From here on a scene line loads at once and no longer just sets the first scene.
        started_ = true;
        if (firstScene_) {
            // The name was checked by ReadScene while the script was read. Without a scene line
            // the first entry of the build list is used.
            world_.LoadScene(*firstScene_);
        } else if (world_.BuildList().empty()) {
            return Malformed(c, "no first scene: no scene line comes before the first action, and the build list is empty");
        } else if (!world_.LoadScene(0)) {
            return Malformed(c, "the scene at build index 0 is not registered");
        }
        Frame();
        return Result::Ok;
    }

    Result Execute(const Command& c) {
        switch (c.verb) {
            case Verb::Pref: return Pref(c);
            case Verb::Scene:
                // Before the start the name is only remembered, so with several scene lines the
                // last one counts. Later ones load the scene and run a frame, so the next line
                // finds it set up.
                if (!started_) {
                    firstScene_ = c.word;
                    return Result::Ok;
                }
                world_.LoadScene(c.word);
                Frame();
                return Result::Ok;
            case Verb::Dt: dt_ = c.seconds; return Result::Ok;
            case Verb::Wait:
                // The count is rounded up: at 1/60 s, wait 0.05 runs 3 frames, and wait 0.06 is
                // 3.6 and runs 4. The tiny amount FramesFor subtracts keeps a rounding error in
                // the division from adding a frame.
                for (long i = 0, n = FramesFor(c.seconds); i < n; ++i) Frame();
                return Result::Ok;
            case Verb::WaitFor: return WaitFor(c);
            case Verb::Call: return Call(c);
            case Verb::Tap: return Tap(c);
            case Verb::Place: return PlaceAt(c);
            case Verb::Set: return Set(c);
            // Only queues the event and runs no frame, so a script needs a wait before it can see
            // the effect. The same goes for touch.
            case Verb::Key: InputQueue::Scripted().Push(KeyEvent{c.word, c.down}); return Result::Ok;
            case Verb::Touch: InputQueue::Scripted().Push(TouchEvent{c.id, c.position, c.phase}); return Result::Ok;
            // Remembers how long the log is; log and nolog then look at later lines only.
            case Verb::Mark: mark_ = log_.size(); return Result::Ok;
            case Verb::Expect: {
                const Comparison verdict = Evaluate(c.expect);
                if (verdict.result == Comparison::Result::Malformed) return Malformed(c, verdict.why);
                // Checked once, against the world as it stands, with no frame run. The empty text
                // leaves out the "waited" line.
                if (verdict.result == Comparison::Result::NotHeld) return ExpectationFailed(c, verdict, "");
                return Result::Ok;
            }
        }
        return Result::Ok;
    }

    // Fits: the readers keep SECONDS within a day and the frame time at least kMinFrameSeconds.
    long FramesFor(double seconds) const { return static_cast<long>(std::ceil(seconds / dt_ - 1e-9)); }

    // Game time moves by the script's own step and not by the clock, so a wait of a minute can
    // pass as fast as the frames compute.
    void Frame() { world_.RunFrame(dt_); }

    Result Pref(const Command& c) {
        Store* store = Store::Current();
        // Found at run time, as Check does not look at the store; the script still ends as
        // malformed.
        if (!store) return Malformed(c, "pref needs a store, and this run has none");
        const Literal& value = *c.value;
        if (c.prefType == "int") {
            int whole = 0;
            // The result can be ignored because ReadPref refused everything that is not an int.
            AsInt(value, whole);
            store->SetInt(c.word, whole);
        } else if (c.prefType == "float") {
            store->SetFloat(c.word, static_cast<float>(value.number));
        } else {
            store->SetString(c.word, value.text);
        }
        return Result::Ok;
    }

    Result WaitFor(const Command& c) {
        // A limit of 1 second at 1/60 s gives 60 frames and up to 61 checks. If dt changes between
        // lines, the count uses the value set last.
        const long frames = FramesFor(c.seconds);
        // Checked before each frame and after the last, so a limit of 0 checks once.
        for (long i = 0;; ++i) {
            const Comparison verdict = Evaluate(c.expect);
            if (verdict.result == Comparison::Result::Malformed) return Malformed(c, verdict.why);
            // Returns in the frame where it first holds, so the next line sees the world in that
            // state.
            if (verdict.result == Comparison::Result::Held) return Result::Ok;
            if (i == frames) {
                return ExpectationFailed(c, verdict, ShowNumber(c.seconds) + " s (" + std::to_string(frames) + " frames)");
            }
            Frame();
        }
    }

    // Resolves PATH in the live world and finds the object it stands for.
    Outcome LiveObject(const Path& path, GameObject*& object, bool includeInactive = false) {
        Walk walk;
        // Setting the world is what makes this walk look for real objects, where the one in Check
        // sees types alone.
        walk.world = &world_;
        walk.includeInactive = includeInactive;
        Place place;
        if (Outcome found = Resolve(path, walk, place); !found.IsOk()) return found;
        return ObjectOf(place, object);
    }

    // Goes through the steps of Check again, now with a real component, since the early check may
    // have ended without knowing the type.
    Result Call(const Command& c) {
        Walk walk;
        walk.world = &world_;
        walk.segments = c.path.segments.size() - 1;
        Place place;
        const std::string& name = c.path.segments.back().name;
        Component* component = nullptr;
        const TypeInfo* type = nullptr;
        Outcome found = Resolve(c.path, walk, place);
        if (found.IsOk()) found = ComponentOf(place, component, type);
        if (!found.IsOk()) return Unreached(c, found, "something to call " + name + " on");
        // Asked again here for the paths whose type shows up only in the running world.
        if (Outcome known = FindMethod(*type, name); !known.IsOk()) return Malformed(c, known.message);
        std::vector<MethodArg> args;
        if (Outcome made = MakeArgs(&world_, *type, name, c.args, args); !made.IsOk()) {
            // An object the world does not hold now fails the line, while an argument of the wrong
            // kind makes it malformed.
            return Unreached(c, made, "the object given to " + name);
        }
        std::string error;
        try {
            if (!type->CallWith(*component, name, std::move(args), &error)) return Malformed(c, error);
        } catch (const std::exception& e) {
            // Caught here and not left to Run, so the message can name the method that threw.
            return ActionFailed(c, type->name + "." + name + " to return", std::string("it threw: ") + e.what());
        }
        return Result::Ok;
    }

    // A click as the button widget takes it: the first component with an onClick list on the
    // object, refused while the object is inactive, the component is disabled or not interactable.
    Result Tap(const Command& c) {
        GameObject* object = nullptr;
        if (Outcome found = LiveObject(c.path, object); !found.IsOk()) return Unreached(c, found, "a button to tap");
        const std::string where = "'" + object->Path() + "'";
        // Tested before the components, so an inactive object is named as the cause whatever it
        // carries.
        if (!object->ActiveInHierarchy()) return ActionFailed(c, "an active button", where + " is inactive");
        std::vector<std::string> seen;
        for (const auto& component : object->Components()) {
            // A component already destroyed but still in the list must not take the click.
            if (component->Destroyed()) continue;
            const TypeInfo* type = TypeOf(*component);
            if (!type) continue;
            seen.push_back(type->name);
            // The button is known by its field and not by its class: any registered type with an
            // onClick that is a list of calls will do. A field of that name with another type is
            // passed over.
            const FieldInfo* onClick = type->record.FindField("onClick");
            if (!onClick || onClick->type->kind != ValueKind::List || onClick->type->element->kind != ValueKind::Call) {
                continue;
            }
            // The address the field lookups below start from, which comes from the type's own
            // conversion and not from the component pointer directly.
            void* self = type->self(component.get());
            // A type without a bool field of this name counts as interactable.
            if (const FieldInfo* interactable = type->record.FindField("interactable");
                interactable && interactable->type->kind == ValueKind::Bool &&
                !*static_cast<const bool*>(interactable->address(self))) {
                return ActionFailed(c, "an interactable button", type->name + " on " + where + " has interactable false");
            }
            // Only a Behaviour can be disabled, so other components pass.
            if (const auto* behaviour = dynamic_cast<const Behaviour*>(component.get()); behaviour && !behaviour->Enabled()) {
                return ActionFailed(c, "an enabled button", type->name + " on " + where + " is disabled");
            }
            const auto& calls = *static_cast<const std::vector<MethodCall>*>(onClick->address(self));
            try {
                InvokeAll(calls);
            } catch (const std::exception& e) {
                return ActionFailed(c, "the click to be handled", std::string("a click handler threw: ") + e.what());
            }
            // Ends at the first component that can be clicked, so a second one on the same object
            // gets nothing.
            return Result::Ok;
        }
        std::string list;
        // Lists the types that were looked at, as in "only A, B", to show that the path led to the
        // wrong object.
        for (const std::string& type : seen) list += (list.empty() ? "only " : ", ") + type;
        return ActionFailed(c, "a component with onClick on " + where, list.empty() ? "no registered components" : list);
    }

    // Both objects are found before anything moves, so a missing marker leaves the first one where
    // it was. Position and rotation are taken over, the scale is not.
    Result PlaceAt(const Command& c) {
        GameObject* moved = nullptr;
        GameObject* marker = nullptr;
        if (Outcome found = LiveObject(c.path, moved); !found.IsOk()) return Unreached(c, found, "an object to place");
        if (Outcome found = LiveObject(c.other, marker); !found.IsOk()) return Unreached(c, found, "an object to place it at");
        const Transform& at = marker->GetTransform();
        moved->GetTransform().SetPositionAndRotation(at.Position(), at.Rotation());
        return Result::Ok;
    }

    // Writes straight into the live world and runs no frame, so code that reads the value in its
    // update sees it from the next frame on.
    Result Set(const Command& c) {
        Walk walk;
        walk.world = &world_;
        Place place;
        Outcome done = Resolve(c.path, walk, place);
        if (done.IsOk()) done = Write(world_, place, *c.value);
        if (!done.IsOk()) return Unreached(c, done, "something to set at " + c.path.text);
        return Result::Ok;
    }

    // Runs no frame and changes nothing, so WaitFor can repeat it. Something missing from the
    // world counts as not held and not as an error, which lets a script wait for an object that
    // has yet to appear.
    Comparison Evaluate(const Expectation& e) {
        using Kind = Expectation::Kind;
        switch (e.kind) {
            case Kind::Compare: {
                Walk walk;
                walk.world = &world_;
                Place place;
                Outcome found = Resolve(e.path, walk, place);
                Value seen;
                if (found.IsOk()) found = Read(place, seen, e.value.kind == Literal::Kind::None);
                if (found.status == Status::Malformed) return Unsound(found.message);
                if (found.status == Status::Missing) return NotHeld(Expected(e.op, Show(e.value)), found.message);
                Comparison compared = Compare(seen, e.op, e.value);
                return compared;
            }
            case Kind::Active:
            case Kind::Inactive: {
                const bool wanted = e.kind == Kind::Active;
                const std::string expected = wanted ? "active" : "inactive";
                GameObject* object = nullptr;
                // Without the last argument an object that is off might not be found, and inactive
                // could not hold.
                const Outcome found = LiveObject(e.path, object, true);
                if (found.status == Status::Malformed) return Unsound(found.message);
                if (found.status == Status::Missing) return NotHeld(expected, found.message);
                Comparison c = NotHeld(expected, "");
                // Looks at the hierarchy, so an object that is on under a parent that is off
                // counts as inactive, and the text below says which of the two it is.
                const bool active = object->ActiveInHierarchy();
                c.result = active == wanted ? Comparison::Result::Held : Comparison::Result::NotHeld;
                c.seen = active ? "active" : object->ActiveSelf() ? "inactive (it is on, but an object above it is off)" : "inactive";
                c.seen += " ('" + object->Path() + "')";
                return c;
            }
            case Kind::Pref: return EvaluatePref(e);
            case Kind::Log:
            case Kind::NoLog: return EvaluateLog(e);
            case Kind::Scene: {
                Comparison c = NotHeld(Quote(e.text), Quote(world_.ActiveScene()));
                // Has to equal the name in full; the texts were filled in above in case it does
                // not.
                if (world_.ActiveScene() == e.text) c.result = Comparison::Result::Held;
                return c;
            }
            case Kind::Near: {
                GameObject* a = nullptr;
                GameObject* b = nullptr;
                const std::string expected = "within " + ShowNumber(e.meters) + " m";
                Outcome found = LiveObject(e.path, a);
                if (found.IsOk()) found = LiveObject(e.other, b);
                if (found.status == Status::Malformed) return Unsound(found.message);
                if (found.status == Status::Missing) return NotHeld(expected, found.message);
                // Positions are compared and not bounds, so two large objects that touch can still
                // be metres apart here.
                const Vec3 pa = a->GetTransform().Position();
                const Vec3 pb = b->GetTransform().Position();
                const double distance = glm::length(pa - pb);
                Comparison c = NotHeld(expected, ShowNumber(static_cast<float>(distance)) + " m apart, at " +
                                                     ShowPosition(pa) + " and " + ShowPosition(pb));
                // The limit itself counts as near, with a small tolerance for rounding.
                if (distance <= e.meters + kTolerance) c.result = Comparison::Result::Held;
                return c;
            }
        }
        return Unsound("unknown expectation");
    }

    Comparison EvaluatePref(const Expectation& e) {
        const Store* store = Store::Current();
        if (!store) return Unsound("expect pref needs a store, and this run has none");
        const std::optional<StoreValue> stored = store->Get(e.text);
        // none stands for a key that is not stored; a missing key fails any other comparison.
        if (!stored || e.value.kind == Literal::Kind::None) {
            Comparison c = NotHeld(Expected(e.op, Show(e.value)), stored ? "a stored value" : "no value stored for " + e.text);
            const bool ordering = e.op != Op::Eq && e.op != Op::Ne;
            // With none, == holds when nothing is stored and != when something is, while orderings
            // such as < do not hold. A key that is not stored fails a comparison with a real
            // value, even with !=.
            if (e.value.kind == Literal::Kind::None && !ordering && (e.op == Op::Eq) == !stored) {
                c.result = Comparison::Result::Held;
            }
            return c;
        }
        Value seen;
        // The type held by the store decides how the value is seen, not the way it is written in
        // the script.
        if (const int* i = std::get_if<int>(&*stored)) {
            seen.number = *i;
            seen.whole = true;
        } else if (const float* f = std::get_if<float>(&*stored)) {
            seen.number = *f;
        } else {
            seen.kind = Value::Kind::String;
            seen.text = std::get<std::string>(*stored);
        }
        return Compare(seen, e.op, e.value);
    }

    // One search serves both forms: a line that contains the text makes log hold and nolog fail,
    // and its absence does the reverse. The match is case-sensitive and may be anywhere in the
    // line.
    Comparison EvaluateLog(const Expectation& e) {
        // Cannot wrap, as lines are only added and mark_ was a length of the same list.
        const std::size_t since = log_.size() - mark_;
        for (std::size_t i = mark_; i < log_.size(); ++i) {
            if (log_[i].find(e.text) == std::string::npos) continue;
            // Worded for nolog, the one form that fails when a line is found.
            Comparison c = NotHeld("no line containing " + Quote(e.text), Quote(log_[i]));
            if (e.kind == Expectation::Kind::Log) c.result = Comparison::Result::Held;
            return c;
        }
        // A mark set before anything was logged is also 0; the two wordings then mean the same
        // lines.
        const std::string where = mark_ > 0 ? " since the mark" : " since the start";
        Comparison c = NotHeld("a line containing " + Quote(e.text),
                               "no such line among " + std::to_string(since) + where);
        // The test on the count also guarantees that there is a last line to quote.
        if (since > 0) c.seen += "; the last: " + Quote(log_.back());
        if (e.kind == Expectation::Kind::NoLog) c.result = Comparison::Result::Held;
        return c;
    }

    // Name, line and reason in the form compilers use, so editors can jump to the place.
    void Report(int line, const std::string& why) { out_ << name_ << ":" << line << ": " << why << "\n"; }

    Result Malformed(const Command& c, const std::string& why) {
        Report(c.line, why);
        return Result::Malformed;
    }

    // WAITED is empty for a plain expect and holds the limit for a waitfor that ran out.
    Result ExpectationFailed(const Command& c, const Comparison& verdict, const std::string& waited) {
        out_ << name_ << ":" << c.line << ": expectation failed: " << c.source << "\n";
        out_ << "  expected: " << verdict.expected << "\n";
        out_ << "  seen: " << verdict.seen << "\n";
        if (!waited.empty()) out_ << "  waited: " << waited << "\n";
        return Result::Failed;
    }

    // For a line that was well formed but could not be carried out; like a failed expectation it
    // ends the run with 1.
    Result ActionFailed(const Command& c, const std::string& expected, const std::string& seen) {
        out_ << name_ << ":" << c.line << ": action failed: " << c.source << "\n";
        out_ << "  expected: " << expected << "\n";
        out_ << "  seen: " << seen << "\n";
        return Result::Failed;
    }

    // A path the world does not hold now fails the line; one that cannot exist is malformed.
    Result Unreached(const Command& c, const Outcome& outcome, const std::string& expected) {
        if (outcome.status == Status::Malformed) return Malformed(c, outcome.message);
        return ActionFailed(c, expected, outcome.message);
    }

    World& world_;
    std::string name_;
    std::ostream& out_;
    // Every line logged since the runner was made, kept in full because log and nolog may look
    // back to the start.
    std::vector<std::string> log_;
    // Has to stay below log_: members are set up in this order, and a line may arrive as soon as
    // the sink is added.
    std::uint64_t sink_;
    std::size_t mark_ = 0;
    // Holds until the next dt line, which may come in the middle of a script.
    double dt_ = kDefaultFrameSeconds;
    std::optional<std::string> firstScene_;
    bool started_ = false;
};

}  // namespace

int Run(std::string_view text, std::string_view name, World& world, std::ostream& out) {
    // A local object, so the log sink is removed however the run ends.
    Runner runner(world, name, out);
    return runner.Run(text);
}

}  // namespace engine::script
