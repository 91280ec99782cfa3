#pragma once
// `washtown monkey`: random but valid play, headless, through the engine's real input queue. Most
// touches and drags land on a visible widget that takes input now; the rest go anywhere on the
// screen. Keys are pressed and held, two fingers pinch and spread, the application is sent to the
// background and back. A run that leaves its scene (a home button, a finished level) is brought
// back to it a few seconds later, so its time goes mostly where it was aimed. The same seed plays
// the same input. The run fails on the first error line in the log (a hook or routine that threw
// is one), and tells the seed that replays it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct MonkeyRun {
    std::string scene;        // the scene it plays
    std::function<void()> beforeScene;  // called before each load of SCENE (stores the level)
    double seconds = 60;      // of game time
    double dt = 1.0 / 60.0;   // a frame
    std::uint64_t seed = 1;
    std::string replay;       // the command line that plays this run again, for the report
};

// Plays RUN in ENGINE, whose world has the content installed. Returns 0 when no error was logged,
// 1 otherwise; prints a one-line summary, or the errors and the seed, on stdout.
int PlayMonkey(const MonkeyRun& run, engine::Engine& engine);

}  // namespace app
