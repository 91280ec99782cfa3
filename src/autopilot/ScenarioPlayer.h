#pragma once
// The players of the objective scenario (scenario levels 1-26 and the free-mode map). A Secure
// objective is reached where its step says: a checkpoint of its own driven through, a vehicle's
// enter zone walked into and the enter button tapped, or, for a step with no objects, the place the
// step's dialog line names (the car wash, the fuel station, the tyre shop, the workshop, the paint
// shop: drive into the entrance and stay until the station takes the vehicle; a parking slot: stop
// on it until its gauge fills) or the finish line. A Kill objective's targets are run over, nearest
// first. Every target is read from the game's state when the step begins.
#include "autopilot/Bot.h"

#include "platform/core/Math.h"

#include <string>

namespace engine {
class GameObject;
}

namespace autopilot {

// What a scenario step is aimed at.
struct ScenarioTarget {
    enum class Kind { None, Checkpoint, EnterVehicle, Station, Parking, Finish, KillTargets };
    Kind kind = Kind::None;
    std::string tag;  // the zone's tag for a station or parking step
    std::string what; // for a report: "checkpoint", "the car wash", ...
};

// The target the step's dialog line (the game's instruction for STEP of level LEVELINDEX) names.
ScenarioTarget TargetOfLine(const char* line);

// The vehicle the player drives now (in a task level, the one its tasks hand over), or null while
// on foot or while a station holds it.
engine::GameObject* DrivenVehicle(const BotContext& ctx);
// The walker, while the player is on foot.
engine::GameObject* Walker(const BotContext& ctx);
// "(x, z)" of a world point, for reports.
std::string PlaceOf(engine::Vec3 point);

}  // namespace autopilot
