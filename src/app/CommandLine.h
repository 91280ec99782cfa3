#pragma once
// The washtown command line, parsed into what to do. Options may come before or after the
// command words; anything unknown or malformed is an error with a one-line reason.
#include <optional>
#include <string>
#include <vector>

namespace app {

enum class Command { Play, Prefs, Validate, BakeNav, Run, Monkey, Autoplay, Version, Help };

struct CommandLine {
    Command command = Command::Play;
    bool headless = false;
    std::optional<std::string> screenshot;  // a PNG of the last frame drawn in the window
    bool stats = false;                     // print the median frame time and the peak memory at exit
    bool verbose = false;                   // info lines on stderr too, not only in washtown.log
    std::optional<double> seconds;
    std::optional<long long> frames;
    double dt = 1.0 / 60.0;
    bool dtGiven = false;
    std::optional<std::string> dataDir;
    std::optional<std::string> contentDir;
    std::optional<std::string> scene;  // the first scene to play instead of build index 0
    std::optional<int> level;          // monkey: the stored level to play (its mode with it)
    std::optional<unsigned long long> seed;  // monkey: what its input is drawn from; autoplay: the game's chances
    std::optional<int> jobs;                 // autoplay: levels played at once (default: the machine's cores)
    std::optional<std::string> report;       // autoplay: the JSON report's file
    std::optional<int> vehicle;              // autoplay: the garage vehicle stored as chosen
    std::optional<double> limit;             // autoplay: game seconds a level may take
    std::vector<std::string> words;  // after the command word: "get KEY", "set KEY int 5", a script, ...
};

struct ParseResult {
    std::optional<CommandLine> line;
    std::string error;
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace app
