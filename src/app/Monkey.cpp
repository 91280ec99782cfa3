/*
 * Drives a scene with seeded random touches, key presses and pauses, and turns what happens into
 * an exit status and a report. Each pass of the loop in PlayMonkey first lets the Monkey queue its
 * input and then runs one frame of the world. A log sink gathers error lines, and the first one
 * ends the loop, as does an exception. A quit, or too long a stay in another scene, releases the
 * held input and loads the run's scene again.
 */
#include "app/Monkey.h"

#include "platform/core/Core.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputEvents.h"
#include "platform/ui/Layout.h"
#include "platform/ui/UiInput.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <random>
#include <vector>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
#define WASHTOWN_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
// Clang answers through __has_feature. The test has an #if of its own because a compiler without
// __has_feature could not parse it on the line above.
#define WASHTOWN_MONKEY_SANITIZED 1
#endif
#endif
#ifdef WASHTOWN_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace app {
namespace {

constexpr double kAwaySeconds = 5;  // in another scene before the run goes back to its own

// Every key the game or the play loop reads.
constexpr const char* kKeys[] = {"W", "Up", "S", "Down", "A", "Left", "D", "Right", "F", "Escape",
                                 "P", "F1", "F3", "F8", "F11", "Space", "Return"};

// A sanitizer report ends the process in the middle of a frame; the seed must still be told.
std::string gReplay;
#ifdef WASHTOWN_MONKEY_SANITIZED
// The sanitizer calls this without arguments, so the replay line has to wait in a global.
void TellSeedOnDeath() { std::fprintf(stderr, "monkey: failed; replay with: %s\n", gReplay.c_str()); }
#endif

// One touch under way, moving in a straight line. MoveFingers counts done up to frames, and the
// touch ends when they meet.
struct Finger {
    int id = 0;
    engine::Vec2 from{0, 0};
    engine::Vec2 to{0, 0};
    int frames = 1;  // from down to up
    int done = 0;
};

struct HeldKey {
    std::string key;
    int framesLeft = 0;
};

// What a finger can aim at: the part of a widget that takes input now and can be seen.
struct Target {
    engine::Component* widget = nullptr;
    engine::UiRect rect;
};

// Collects the widgets worth aiming at in one walk of the UI. It does not know what covers what;
// Aim settles that with a raycast.
class TargetFinder final : public engine::UiVisitor {
public:
    std::vector<Target> targets;

    void Visit(const engine::UiNode& node) override {
        if (!node.interactable || !node.blocksRaycasts || node.alpha <= 0) return;
        const engine::UiRect rect = node.rect.Intersect(node.clip).Intersect(engine::kReferenceRect);
        // What is left after clipping must be at least one unit each way, which also gives Inside
        // a range that is not reversed.
        if (rect.Size().x < 1 || rect.Size().y < 1) return;
        engine::Component* press = engine::UiInput::PressTarget(*node.object);
        if (!press) press = engine::UiInput::DragTarget(*node.object);
        // A press target on another object is dropped here, so a widget is listed with its own
        // node's rectangle and not with that of a node that merely passes presses on to it.
        if (!press || &press->GetGameObject() != node.object || !engine::UiInput::Interactable(*press)) return;
        targets.push_back({press, rect});
    }
};

class Monkey {
public:
    Monkey(engine::World& world, engine::InputQueue& queue, std::uint64_t seed) : world_(world), queue_(queue), random_(seed) {}

    // This frame's input, pushed before the frame runs.
    void Act() {
        // Old input is advanced before new input starts, so a touch or key begun in this call gets
        // its first step in the next one. Even a one-frame tap therefore has its down and its up
        // in separate frames.
        MoveFingers();
        ReleaseKeys();
        if (pausedFrames_ > 0 && --pausedFrames_ == 0) world_.ApplicationPause(false);
        // A gesture waits until no finger is down, so the ids 0, 1 and 2 are never in use twice at
        // once.
        if (fingers_.empty() && Chance(0.12)) StartGesture();
        if (Chance(0.04)) PressKey();
        // Touches and keys go on during a pause; only a second pause is held off. A count of 10
        // set here resumes the application on the tenth call after this one.
        if (pausedFrames_ == 0 && Chance(0.002)) {
            pausedFrames_ = Between(10, 120);
            world_.ApplicationPause(true);
        }
    }

    // Lets go of everything, so a scene loaded after a quit starts from no input.
    void LetGo() {
        // Each touch ends at its destination, however far along it was.
        for (const Finger& finger : fingers_) queue_.Push(engine::TouchEvent{finger.id, finger.to, engine::TouchPhase::Ended});
        fingers_.clear();
        for (const HeldKey& held : keys_) queue_.Push(engine::KeyEvent{held.key, false});
        keys_.clear();
        if (pausedFrames_ > 0) world_.ApplicationPause(false);
        pausedFrames_ = 0;
    }

    int Touches() const { return touches_; }
    int Aimed() const { return aimed_; }
    int Keys() const { return keyPresses_; }

private:
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }
    // Both ends can be drawn. The standard leaves the distributions' algorithms to the library, so
    // a seed is sure to replay only with the same standard library.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random_); }
    engine::Vec2 Anywhere() { return {Uniform(0, engine::kReferenceWidth), Uniform(0, engine::kReferenceHeight)}; }
    engine::Vec2 Inside(const engine::UiRect& rect) { return {Uniform(rect.min.x, rect.max.x), Uniform(rect.min.y, rect.max.y)}; }

    // A point on a widget that the hit test gives to that widget (not one covered by another),
    // most of the time; anywhere otherwise, or when no widget can be reached.
    engine::Vec2 Aim() {
        // The shuffled targets are tried in turn, one random point each, until the topmost hit
        // belongs to the widget aimed at. A button half under a panel may thus be passed over in
        // one gesture and reached in another.
        if (Chance(0.8)) {
            TargetFinder finder;
            engine::VisitUi(world_, finder);
            std::shuffle(finder.targets.begin(), finder.targets.end(), random_);
            for (const Target& target : finder.targets) {
                const engine::Vec2 point = Inside(target.rect);
                const engine::UiHit hit = engine::RaycastUi(world_, point);
                if (!hit) continue;
                engine::Component* press = engine::UiInput::PressTarget(*hit.object);
                engine::Component* drag = engine::UiInput::DragTarget(*hit.object);
                if (press == target.widget || drag == target.widget) {
                    ++aimed_;
                    return point;
                }
            }
        }
        return Anywhere();
    }

    // With a reach of 0 this only clamps to the screen, which is how the two-finger gesture uses
    // it.
    engine::Vec2 Near(engine::Vec2 point, float reach) {
        const engine::Vec2 moved = point + engine::Vec2(Uniform(-reach, reach), Uniform(-reach, reach));
        return glm::clamp(moved, engine::Vec2(0, 0), engine::Vec2(engine::kReferenceWidth, engine::kReferenceHeight));
    }

    void StartGesture() {
        const double kind = Uniform(0, 1);
        const engine::Vec2 at = Aim();
        // Of all gestures about 60% are taps, 25% drags and 15% use two fingers.
        if (kind < 0.6) {  // a tap, held a moment
            Down({0, at, at, Between(1, 8)});
        } else if (kind < 0.85) {  // a drag
            Down({0, at, Near(at, 300), Between(3, 40)});
        } else {  // two fingers pinching or spreading about a point
            const int frames = Between(4, 40);
            const engine::Vec2 offset(Uniform(20, 150), Uniform(-60, 60));
            // Below 1 the fingers close in, above 1 they part. With an offset of (100, 0) and a
            // spread of 0.5 they start 200 apart and end 100 apart, unless the screen edge clamps
            // them.
            const float spread = Uniform(0.2f, 2.5f);
            Down({1, Near(at - offset, 0), Near(at - offset * spread, 0), frames});
            Down({2, Near(at + offset, 0), Near(at + offset * spread, 0), frames});
        }
    }

    void Down(Finger finger) {
        queue_.Push(engine::TouchEvent{finger.id, finger.from, engine::TouchPhase::Began});
        fingers_.push_back(finger);
        ++touches_;
    }

    void MoveFingers() {
        for (Finger& finger : fingers_) {
            // A drag of 4 frames sends Moved at 1/4, 1/2 and 3/4 of the way, then Ended at the
            // destination. A tap has equal ends and sends no Moved.
            if (++finger.done >= finger.frames) {
                queue_.Push(engine::TouchEvent{finger.id, finger.to, engine::TouchPhase::Ended});
            } else if (finger.from != finger.to) {
                const float along = float(finger.done) / float(finger.frames);
                queue_.Push(engine::TouchEvent{finger.id, glm::mix(finger.from, finger.to, along), engine::TouchPhase::Moved});
            }
        }
        std::erase_if(fingers_, [](const Finger& finger) { return finger.done >= finger.frames; });
    }

    void PressKey() {
        const std::string key = kKeys[Between(0, int(std::size(kKeys)) - 1)];
        // A key already down is not pressed again, and the attempt is not counted.
        if (std::any_of(keys_.begin(), keys_.end(), [&](const HeldKey& held) { return held.key == key; })) return;
        queue_.Push(engine::KeyEvent{key, true});
        // Driving keys are held the way a player holds them; the others are pressed and let go.
        const bool driving = key.size() > 1 ? key == "Up" || key == "Down" || key == "Left" || key == "Right"
                                            : std::string_view("WASDF").find(key) != std::string_view::npos;
        // At 60 frames a second the longest hold, 180 frames, is three seconds.
        keys_.push_back({key, driving ? Between(10, 180) : Between(1, 4)});
        ++keyPresses_;
    }

    void ReleaseKeys() {
        for (HeldKey& held : keys_) {
            if (--held.framesLeft <= 0) queue_.Push(engine::KeyEvent{held.key, false});
        }
        std::erase_if(keys_, [](const HeldKey& held) { return held.framesLeft <= 0; });
    }

    engine::World& world_;
    engine::InputQueue& queue_;
    // Every random choice in this class draws from here, so adding, dropping or reordering a draw
    // changes what an existing seed plays.
    std::mt19937_64 random_;
    std::vector<Finger> fingers_;
    std::vector<HeldKey> keys_;
    int pausedFrames_ = 0;
    int touches_ = 0;
    int aimed_ = 0;
    int keyPresses_ = 0;
};

}  // namespace

// Expects run.dt above zero, since the frame counts are divided by it.
int PlayMonkey(const MonkeyRun& run, engine::Engine& engine) {
    gReplay = run.replay;
#ifdef WASHTOWN_MONKEY_SANITIZED
    __sanitizer_set_death_callback(TellSeedOnDeath);
#endif
    std::vector<std::string> errors;
    // The sink writes to the local errors list, so it has to be removed before this function
    // returns.
    const std::uint64_t sink = engine::Log::AddSink([&](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error) errors.emplace_back(line);
    });
    engine::World& world = engine.GetWorld();
    // Only the low 32 bits reach the game's chances, while the Monkey takes all 64. Reloads do not
    // seed again.
    world.Chance().Seed(static_cast<std::uint32_t>(run.seed));  // the game's chances replay with the seed too
    Monkey monkey(world, engine.Queue(), run.seed);
    // The small subtraction absorbs rounding: 60 seconds at a 60th each must give 3600 frames,
    // even if the division lands a hair above.
    const long long frames = static_cast<long long>(std::ceil(run.seconds / run.dt - 1e-9));
    int quits = 0;
    int returns = 0;
    const long long awayFrames = static_cast<long long>(std::ceil(kAwaySeconds / run.dt));
    long long away = 0;
    long long framesHome = 0;
    const auto start = [&] {
        if (run.beforeScene) run.beforeScene();
        world.LoadScene(run.scene);
    };
    const auto begun = std::chrono::steady_clock::now();
    long long frame = 0;
    std::string threw;
    try {
        start();
        // The count goes up before errors are tested, so an error logged in the first frame is
        // reported at frame 1, while an exception thrown there leaves it at 0. An error during the
        // first load stops the run before a frame is played.
        for (; frame < frames && errors.empty(); ++frame) {
            monkey.Act();
            world.RunFrame(run.dt);
            // Quit is a button like any other; the run goes on in its own scene.
            if (engine::Application::QuitRequested()) {
                // The request is cleared so that the next pass does not take it for a new quit.
                engine::Application::ClearQuit();
                monkey.LetGo();
                ++quits;
                start();
            }
            const bool home = world.ActiveScene() == run.scene;
            if (home) ++framesHome;
            // Only an unbroken stretch counts: one frame back in the run's scene sets it to zero.
            away = home ? 0 : away + 1;
            if (away > awayFrames) {
                monkey.LetGo();
                ++returns;
                away = 0;
                start();
            }
        }
    } catch (const std::exception& e) {
        threw = e.what();
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
    engine::Log::RemoveSink(sink);
    if (!errors.empty() || !threw.empty()) {
        if (!threw.empty()) std::printf("monkey: a frame threw: %s\n", threw.c_str());
        for (const std::string& error : errors) std::printf("monkey: %s\n", error.c_str());
        std::printf("monkey: failed at frame %lld of %lld; replay with: %s\n", frame, frames, run.replay.c_str());
        return 1;
    }
    std::printf("monkey: %s, seed %llu: %lld frames (%.0f s of game time), %d touches (%d on widgets), %d key presses, "
                "%d quits, %d returns, %.0f%% of the frames in the scene; %.0f frames a second\n",
                run.scene.c_str(), static_cast<unsigned long long>(run.seed), frames, run.seconds, monkey.Touches(),
                monkey.Aimed(), monkey.Keys(), quits, returns, frames > 0 ? 100.0 * double(framesHome) / double(frames) : 100.0, wall > 0 ? double(frames) / wall : 0.0);
    return 0;
}

}  // namespace app
