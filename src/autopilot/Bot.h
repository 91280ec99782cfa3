#pragma once
// The autopilot: plays a level of the gameplay scene to its end with nothing but a player's inputs.
// It reads the game's state and writes only input (keys, fingers, taps on visible widgets through
// BotInput and UiFinder); it never moves a body or calls a game method.
//
// How the per-kind players plug in:
//   - Each frame the bot names what the run is on as a kind: in a task level "Task:" and the
//     current task's TaskType member ("Task:Park", "Task:Wash", "Task:Paint", ...), in a scenario
//     level or the free-mode map "Objective:" and the current objective's ObjectiveTypes member
//     ("Objective:Secure", "Objective:Kill"). The step is the task index (LevelManger.currentTask)
//     or the objective's index (ObjectiveHandler.Progress).
//   - A LevelPlayer plays one kind. Its .cpp registers a factory under the kind:
//         AUTOPILOT_PLAYER("Task:Wash", WashPlayer)
//     (the game library is linked whole, so a static registration is always seen). When the kind
//     or the step changes, the bot makes a fresh player, calls Begin once, then Step once a frame,
//     before the frame runs, for as long as the kind and step stay.
//   - Begin and Step read the world through ctx (ctx.world, ctx.Level(), ctx.Scenario(), ...) and
//     act only through ctx.input and ctx.ui; ctx.pilot drives the vehicle or the walker to a place
//     and parks on a zone (Pilot.h: Drive, ParkOn, Hold, Walk, ZoneCentre), which is what most
//     players need; ScenarioPlayer.h has DrivenVehicle (a task level's too), Walker and PlaceOf.
//   - A player that cannot go on calls ctx.Fail(reason, place); the level ends failed with the
//     reason, the kind and step it was on, and the place (world x, z) of its target.
//   - A kind nobody registered ends the level failed with "not handled: KIND".
//   - The screens every level has are the bot's own, before any player: an ad's Close (a rewarded
//     video is watched to its end), the briefing's Start, the conversation's Next, the more time
//     the clock offers for a video in its last seconds (and free mode's time-up dialog offers;
//     four times at most, counted by MoreTimeTaken for the report), the complete panel (the
//     level is finished) and the failed panel or time up (the level failed, with the statement).
#include "autopilot/BotInput.h"
#include "autopilot/Pilot.h"
#include "autopilot/UiFinder.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

namespace engine {
class InputQueue;
class World;
}  // namespace engine

namespace game {
class LevelManger;
class ObjectiveHandler;
struct Task;
}  // namespace game

namespace autopilot {

struct BotContext {
    engine::World& world;
    BotInput& input;
    UiFinder& ui;
    Pilot& pilot;
    std::mt19937_64& random;
    std::string kind;          // what the current player plays
    int step = 0;              // its task index or objective index
    double stepBegan = 0;      // game seconds when the player began
    std::string failure;       // set by Fail
    std::string place;

    game::LevelManger* Level() const;
    game::ObjectiveHandler* Scenario() const;
    // The task being played in a task level, or null.
    const game::Task* CurrentTask() const;
    double Seconds() const;  // game time (scaled) since the scene began
    double StepSeconds() const { return Seconds() - stepBegan; }
    void Fail(std::string reason, std::string where = {});
};

class LevelPlayer {
public:
    virtual ~LevelPlayer() = default;
    virtual void Begin(BotContext&) {}
    virtual void Step(BotContext& ctx) = 0;
};

using PlayerFactory = std::function<std::unique_ptr<LevelPlayer>()>;

class PlayerRegistry {
public:
    // Returns true, so that a registration can stand in a static initialiser.
    static bool Register(std::string kind, PlayerFactory factory);
    // A new player of KIND, or null when nobody registered one.
    static std::unique_ptr<LevelPlayer> Make(const std::string& kind);
};

#define AUTOPILOT_CONCAT2(a, b) a##b
#define AUTOPILOT_CONCAT(a, b) AUTOPILOT_CONCAT2(a, b)
#define AUTOPILOT_PLAYER(KIND, TYPE)                                                              \
    [[maybe_unused]] static const bool AUTOPILOT_CONCAT(autopilotPlayer_, __LINE__) =             \
        ::autopilot::PlayerRegistry::Register(KIND, [] { return std::make_unique<TYPE>(); });

enum class BotState { Playing, Complete, Failed };

class Bot {
public:
    Bot(engine::World& world, engine::InputQueue& queue, std::uint64_t seed);

    // This frame's input, decided before the frame runs.
    BotState Step();
    BotState State() const { return state_; }

    // What the level is on now: "Task:Wash", "Objective:Secure", or empty before play begins.
    std::string KindNow(int& step) const;
    const std::string& Kind() const { return kind_; }
    int StepIndex() const { return step_; }
    const std::string& Failure() const { return context_.failure; }
    const std::string& Place() const { return context_.place; }
    void Fail(std::string reason, std::string place = {});

    int MoreTimeTaken() const { return moreTime_; }
    BotInput& Input() { return input_; }
    Pilot& GetPilot() { return pilot_; }

private:
    // The screens of every level; true when this frame's input is spent on one.
    bool Screens();

    engine::World& world_;
    BotInput input_;
    UiFinder ui_;
    Pilot pilot_;
    std::mt19937_64 random_;
    BotContext context_;
    std::unique_ptr<LevelPlayer> player_;
    std::string kind_;
    int step_ = -1;
    BotState state_ = BotState::Playing;
    static constexpr int kMoreTimeTaken = 4;
    static constexpr int kLookEveryFrames = 6;
    long long frames_ = -1;
    int moreTime_ = 0;  // free mode's more-time videos asked for
    static constexpr double kOfferWaitSeconds = 5;
    double offerSeen_ = -1;     // unscaled seconds the time-up dialog has waited for its offer
    double offerTaken_ = -100;  // unscaled seconds the clock's offer was last tapped
    // The stored mode, read once: a level is played in one mode, and a read of the store each
    // frame cost more than the rest of the bot's look at the screens.
    std::optional<bool> freeMode_;
};

}  // namespace autopilot
