/*
 * Turns the program's words into one checked CommandLine, or into a message saying why they cannot
 * be used. ParseCommandLine first walks the words from left to right: options fill their fields,
 * and the rest are collected as plain words. The command and the combinations of options are
 * judged only after that walk, because the command may stand before or after its options. Number
 * is the strict text-to-number step behind the numeric options, and kUsage is the help text that
 * describes them all. A failure returns no CommandLine plus a message; a success returns one with
 * an empty message.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace app {
namespace {

// The largest frame count that --seconds may amount to. It lies below 2^53 (about 9.007e15), so a
// double still holds every whole count up to it exactly, and it fits a long long with room to
// spare.
constexpr double kMaxFrames = 1e15;

// Reads the whole text as one T, or gives nothing. std::from_chars ignores the locale and skips no
// leading space or plus sign, so " 5" and "+5" fail, as do empty text and a value too large for T.
// For a double it does accept "inf" and "nan", so callers that take doubles must rule those out
// themselves.
template <typename T>
std::optional<T> Number(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The end test refuses trailing characters: read as an int, "12x" gives 12 but stops at the x,
    // and "1.5" stops at the point.
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

}  // namespace

// Neighbouring literals join into one string, so each row carries its own newline. Nothing ties
// this text to the parser: a new option, a changed default (such as the 30 frames of --screenshot)
// or a new limit has to be edited here as well.
const char* const kUsage =
    "usage: washtown [play] [--headless [--dt D]] [--seconds S | --frames N] [--stats] [--verbose] [--scene NAME] [--data-dir DIR] [--content DIR]\n"
    "       washtown play --screenshot FILE [--frames N] [--scene NAME] [--data-dir DIR] [--content DIR]\n"
    "       washtown run SCRIPT [--data-dir DIR] [--content DIR]\n"
    "       washtown monkey [--scene NAME | --level N] --seconds S --seed N [--data-dir DIR] [--content DIR]\n"
    "       washtown autoplay LEVEL... | all [--headless] [--seed N] [--vehicle V] [--limit S] [--jobs N] [--report FILE]\n"
    "       washtown validate [DIR]\n"
    "       washtown bake-nav [DIR]\n"
    "       washtown prefs list | get KEY | set KEY int|float|string VALUE | reset  [--data-dir DIR]\n"
    "       washtown --version | --help\n"
    "\n"
    "  play            start the game in a window (the default); F1 the keys, F11 fullscreen,\n"
    "                  F3 frame figures, Esc or P pause\n"
    "  run SCRIPT      play a scenario script headless: exit 0 when every expectation held,\n"
    "                  1 when one failed, 2 for a malformed script (without --data-dir it uses\n"
    "                  a fresh data folder that is removed afterwards)\n"
    "  validate [DIR]  check every content file (default: the game's content folder)\n"
    "  bake-nav [DIR]  bake the navigation meshes the scenes store into DIR/nav (after changing\n"
    "                  the town; validate says when they are out of date)\n"
    "  monkey          play random touches, drags, keys and pauses headless for S seconds of game\n"
    "                  time, in scene NAME or stored level N (default: the first scene); exit 1 on\n"
    "                  any error in the log, printing how to replay the seed (without --data-dir\n"
    "                  it uses a fresh data folder that is removed afterwards)\n"
    "  autoplay        play levels (1 to 46, ranges 3-7, or all) to their end with a player's inputs\n"
    "                  only; a window shows the play unless --headless, where levels run --jobs at\n"
    "                  once (default: every core). Prints each level's result and a summary, writes\n"
    "                  them as JSON with --report; exit 0 only when every level finished. --limit:\n"
    "                  the game seconds a level may take (default 900)\n"
    "  --headless      run without a window: fixed frame time, as fast as the machine goes\n"
    "  --seconds S     stop after S seconds of game time\n"
    "  --frames N      stop after N frames\n"
    "  --dt D          headless frame time in seconds (default 1/60)\n"
    "  --screenshot FILE  draw N frames in the window (default 30), save the last as a PNG, exit\n"
    "  --stats         at exit, print the median frame time and the peak memory\n"
    "  --verbose       print the log's info lines on stderr too (always in washtown.log)\n"
    "  --scene NAME    start in scene NAME (e.g. GameplayFinal) instead of the first of the build list\n"
    "  --data-dir DIR  where saved progress and the log live (default $WASHTOWN_DATA_DIR,\n"
    "                  else $XDG_DATA_HOME/washtown, else ~/.local/share/washtown)\n"
    "  --content DIR   the content folder (default $WASHTOWN_CONTENT_DIR, else the one built in)\n"
    "  prefs           read and write the saved progress, for testers\n";

// ARGS holds the words after the program's name, since the first plain word is taken as the
// command. The first error met ends the parse. An option given twice keeps its last value:
// "--frames 5 --frames 9" leaves 9.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The next word, unless it is missing or is itself an option: "--report --headless" names
        // no file (a file that begins with "--" can be given as "./--name").
        auto value = [&]() -> std::optional<std::string> {
            // Refusing here leaves i where it is, and the caller then reports its own option as
            // lacking a value. Only a double dash is refused, so "-1" is handed over and fails,
            // where it should, on the option's range test.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) return std::nullopt;
            // Moves the loop's own index, so the word taken is not read again as an option or a
            // plain word.
            return args[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Returns at once, so later words are not read and the checks after the loop do not
            // run: "run --help" gives the help, though run without a script would be refused. A
            // bad option standing before --help is still reported first.
            line.command = Command::Help;
            return {line, ""};
        }
        if (arg == "--version") {
            line.command = Command::Version;
            return {line, ""};
        }
        if (arg == "--headless") {
            line.headless = true;
        } else if (arg == "--seconds") {
            const auto text = value();
            const auto seconds = text ? Number<double>(*text) : std::nullopt;
            // Written as !(x >= 0) because every comparison with NaN is false, so NaN is refused
            // too; isfinite then refuses infinity.
            if (!seconds || !(*seconds >= 0) || !std::isfinite(*seconds)) return {std::nullopt, "--seconds needs a number of seconds, 0 or more"};
            line.seconds = *seconds;
        } else if (arg == "--frames") {
            const auto text = value();
            const auto frames = text ? Number<long long>(*text) : std::nullopt;
            if (!frames || *frames < 0) return {std::nullopt, "--frames needs a whole number of frames, 0 or more"};
            line.frames = *frames;
        } else if (arg == "--dt") {
            const auto text = value();
            const auto dt = text ? Number<double>(*text) : std::nullopt;
            // The lower bound must exclude 0, as the frame count below divides by dt. NaN fails
            // the first test and infinity the second.
            if (!dt || !(*dt > 0) || *dt > 1.0) return {std::nullopt, "--dt needs a frame time in seconds, above 0 and at most 1"};
            line.dt = *dt;
            // line.dt has a value even when --dt is absent, so this flag is what tells a given
            // frame time from the default.
            line.dtGiven = true;
        } else if (arg == "--screenshot") {
            const auto file = value();
            if (!file || file->empty()) return {std::nullopt, "--screenshot needs a file to write"};
            line.screenshot = *file;
        } else if (arg == "--scene") {
            const auto name = value();
            if (!name || name->empty()) return {std::nullopt, "--scene needs a scene name"};
            line.scene = *name;
        } else if (arg == "--level") {
            const auto text = value();
            const auto level = text ? Number<int>(*text) : std::nullopt;
            // Only the lower bound is checked here; 47 passes the parser.
            if (!level || *level < 1) return {std::nullopt, "--level needs a level number, 1 or more"};
            line.level = *level;
        } else if (arg == "--seed") {
            const auto text = value();
            const auto seed = text ? Number<unsigned long long>(*text) : std::nullopt;
            // No range test is needed: from_chars takes a minus sign for signed types only, so
            // "-1" already fails to parse.
            if (!seed) return {std::nullopt, "--seed needs a whole number, 0 or more"};
            line.seed = *seed;
        } else if (arg == "--jobs") {
            const auto text = value();
            const auto jobs = text ? Number<int>(*text) : std::nullopt;
            if (!jobs || *jobs < 1) return {std::nullopt, "--jobs needs a number of levels at once, 1 or more"};
            line.jobs = *jobs;
        } else if (arg == "--vehicle") {
            const auto text = value();
            const auto vehicle = text ? Number<int>(*text) : std::nullopt;
            if (!vehicle || *vehicle < 0) return {std::nullopt, "--vehicle needs a garage vehicle number, 0 or more"};
            line.vehicle = *vehicle;
        } else if (arg == "--limit") {
            const auto text = value();
            const auto limit = text ? Number<double>(*text) : std::nullopt;
            if (!limit || !(*limit > 0) || *limit > 86400) return {std::nullopt, "--limit needs game seconds, above 0 and at most a day"};
            line.limit = *limit;
        } else if (arg == "--report") {
            const auto file = value();
            if (!file || file->empty()) return {std::nullopt, "--report needs a file to write"};
            line.report = *file;
        } else if (arg == "--stats") {
            line.stats = true;
        } else if (arg == "--verbose") {
            line.verbose = true;
        } else if (arg == "--content") {
            const auto dir = value();
            if (!dir || dir->empty()) return {std::nullopt, "--content needs a folder"};
            line.contentDir = *dir;
        } else if (arg == "--data-dir") {
            const auto dir = value();
            if (!dir || dir->empty()) return {std::nullopt, "--data-dir needs a folder"};
            line.dataDir = *dir;
        } else if (arg.size() > 1 && arg[0] == '-' && positional.empty()) {
            // Before the command, anything longer than a lone "-" that begins with a dash is an
            // option, so "-x play" is refused, while "-3" after "prefs set K int" goes on to be a
            // plain word.
            return {std::nullopt, "unknown option " + arg};
        } else if (arg.size() > 2 && arg.rfind("--", 0) == 0) {
            // After the command only a double dash with something behind it still counts as an
            // option, so a mistyped "--sead" is reported instead of becoming one of the command's
            // words.
            return {std::nullopt, "unknown option " + arg};
        } else {
            // A lone "-" or a negative number is a value ("prefs set K int -3"), not an option.
            positional.push_back(arg);
        }
    }
    // These two wait until the loop is over because the options come in any order, and --dt may
    // follow --seconds.
    if (line.seconds && line.frames) return {std::nullopt, "--seconds and --frames cannot both be given"};
    // A headless run counts its time in frames; the count must fit.
    if (line.seconds && !(*line.seconds / line.dt <= kMaxFrames)) {
        // At 1/60 of a second, 1e14 seconds would be 6e15 frames and is refused. A quotient that
        // overflows to infinity is refused as well.
        return {std::nullopt, "--seconds at that --dt is more frames than a run can count"};
    }

    // With no plain word, line.command keeps its initial value and line.words stays empty.
    if (!positional.empty()) {
        const std::string& word = positional.front();
        if (word == "play") {
            line.command = Command::Play;
        } else if (word == "prefs") {
            line.command = Command::Prefs;
        } else if (word == "validate") {
            line.command = Command::Validate;
        } else if (word == "bake-nav") {
            line.command = Command::BakeNav;
        } else if (word == "run") {
            line.command = Command::Run;
        } else if (word == "monkey") {
            line.command = Command::Monkey;
        } else if (word == "autoplay") {
            line.command = Command::Autoplay;
        } else {
            return {std::nullopt, "unknown command " + word};
        }
        // The command itself is dropped: "autoplay 3-7 12" leaves "3-7" and "12", still as text
        // and not checked here as levels.
        line.words.assign(positional.begin() + 1, positional.end());
    }
    if (line.command == Command::Play && !line.words.empty()) return {std::nullopt, "play takes no words: " + line.words.front()};
    // From here on, options are held against the command, so one that would have no effect is
    // refused rather than ignored.
    if (line.command != Command::Play && (line.screenshot || line.stats)) {
        return {std::nullopt, "--screenshot and --stats belong to play"};
    }
    if (line.command != Command::Play && line.command != Command::Monkey && line.scene) {
        return {std::nullopt, "--scene belongs to play (a script names its scene itself)"};
    }
    if (line.command != Command::Monkey && line.level) return {std::nullopt, "--level belongs to monkey"};
    if (line.command != Command::Monkey && line.command != Command::Autoplay && line.seed) {
        return {std::nullopt, "--seed belongs to monkey and autoplay"};
    }
    if (line.command != Command::Autoplay && (line.jobs || line.report || line.vehicle || line.limit)) {
        return {std::nullopt, "--jobs, --report, --vehicle and --limit belong to autoplay"};
    }
    if (line.command == Command::Autoplay && (line.frames || line.seconds)) {
        return {std::nullopt, "autoplay plays each level to its end or its game-time limit: no --frames or --seconds"};
    }
    if (line.command == Command::Monkey) {
        if (!line.words.empty()) return {std::nullopt, "monkey takes no words: " + line.words.front()};
        if (line.scene && line.level) return {std::nullopt, "monkey plays a scene or a level, not both"};
        // Tests whether the options were given, not their size: --seconds 0 counts as given.
        if (!line.seconds || !line.seed) return {std::nullopt, "monkey needs --seconds S and --seed N"};
        if (line.frames) return {std::nullopt, "monkey counts game time: use --seconds, not --frames"};
    }
    if (line.screenshot) {
        if (line.headless) return {std::nullopt, "--screenshot draws in a window; it cannot be used with --headless"};
        if (line.seconds) return {std::nullopt, "--screenshot counts frames: use --frames, not --seconds"};
        if (line.frames && *line.frames == 0) return {std::nullopt, "--screenshot needs at least one frame"};
        // Filled in only after the zero test and after the clash of --seconds with --frames was
        // checked, so the default cannot set off either message.
        if (!line.frames) line.frames = 30;
    }
    // A window measures its frames; only a headless run has a frame time to set.
    if (line.dtGiven && !line.headless && line.command != Command::Monkey) return {std::nullopt, "--dt sets the headless frame time: add --headless"};
    if (line.command == Command::Validate && line.words.size() > 1) return {std::nullopt, "validate takes one folder"};
    // The folder given as a word replaces one from --content: "validate --content a b" checks b.
    // Without a word, the --content folder stands.
    if (line.command == Command::Validate && line.words.size() == 1) line.contentDir = line.words[0];
    if (line.command == Command::BakeNav && line.words.size() > 1) return {std::nullopt, "bake-nav takes one folder"};
    if (line.command == Command::BakeNav && line.words.size() == 1) line.contentDir = line.words[0];
    if (line.command == Command::Run && line.words.size() != 1) return {std::nullopt, "run needs one script"};
    if (line.command == Command::Prefs) {
        const auto& w = line.words;
        // Each size test comes before the indexing it guards, so bare "prefs" fails without
        // touching w[0]. Sizes are exact: "list x" is refused. The type word is checked but not
        // the value against it, so "set K int abc" passes here.
        const bool ok = (w.size() == 1 && (w[0] == "list" || w[0] == "reset")) || (w.size() == 2 && w[0] == "get") ||
                        (w.size() == 4 && w[0] == "set" && (w[2] == "int" || w[2] == "float" || w[2] == "string"));
        if (!ok) return {std::nullopt, "prefs needs: list | get KEY | set KEY int|float|string VALUE | reset"};
    }
    return {line, ""};
}

}  // namespace app
