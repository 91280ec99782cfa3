#pragma once
// `washtown autoplay`: each level asked for is stored as the level menus store it, the gameplay
// scene is started and the autopilot (src/autopilot/) plays it with a player's inputs until the
// complete panel (finished), a failed panel or the game-time limit (not finished, with why, the
// task or objective it was on and its target's place). Levels run in child processes, several at
// once, when headless; in a window they play one after another so a person can watch. The report
// is a line per level, a summary table at the end and, with --report, a JSON file.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Window;
}  // namespace engine

namespace app {

// Stores level N and the mode it belongs to, as the level menus do before the gameplay scene: levels
// 1 to 25 are scenario levels, 26 the free-mode map, 27 to 36 and 37 to 46 the two task modes.
// False for a number outside 1 to 46.
bool StoreLevel(int level);

// The levels of a list of words: "all", numbers 1 to 46, ranges "3-7", comma lists "1,2". Empty,
// with ERROR filled, for anything else.
std::vector<int> ParseLevelList(const std::vector<std::string>& words, std::string& error);

struct LevelResult {
    int level = 0;
    bool finished = false;
    double gameSeconds = 0;
    double realSeconds = 0;
    int coins = 0;        // stored coins at the end less those at the start
    int hits = 0;         // vehicle hits taken
    int pedestrians = 0;  // pedestrians struck
    int moreTime = 0;     // the clock's more-time offers taken (a video each)
    std::string failure;  // why it did not finish
    std::string on;       // the task or objective it was on ("Task:Wash step 1")
    std::string place;    // where its target was, "(x, z)"
    std::string screenshot;
    int frames = 0;
    double botMs = 0;     // the bot's own work, milliseconds, over the whole level

    double Factor() const { return realSeconds > 0 ? gameSeconds / realSeconds : 0; }
};

struct AutoplayLevel {
    int level = 0;
    std::uint64_t seed = 1;
    int vehicle = 0;              // the garage vehicle stored as chosen
    double limitSeconds = 900;    // of game time
    double dt = 1.0 / 60.0;
    std::string screenshotFolder;  // where a failure's screenshot goes (a window only)
};

// Stores the level as the menus do (mode, level mode, number, the vehicle), then plays it in
// ENGINE, whose world has the content installed and whose store is this level's own.
LevelResult PlayLevel(const AutoplayLevel& level, engine::Engine& engine);

// One result as a JSON object, and back (the child processes hand their result over so).
std::string ToJson(const LevelResult& result);
std::optional<LevelResult> FromJson(const std::string& text);
// Every result and their totals, as one JSON document.
std::string ReportJson(const std::vector<LevelResult>& results);
void PrintLine(const LevelResult& result);
void PrintSummary(const std::vector<LevelResult>& results);

// Runs COMMAND (the program and its words) for each level, at most JOBS at once; each writes its
// result to the file named after "--report". Results come in level order.
std::vector<LevelResult> RunChildren(const std::string& program, const std::vector<int>& levels, int jobs,
                                     const std::function<std::vector<std::string>(int level, const std::string& report)>& command);

}  // namespace app
