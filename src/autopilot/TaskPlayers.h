#pragma once
// What the autopilot's task-level players share: the task being played, the vehicle the level
// hands the player, the zones of a task, and the drive to a zone and the stay on it until
// its gauge fills (a parking bay, the car-wash truck's mark, the fuel station's entrance). Every
// target is read from the level's state when it is needed; nothing of a level is written down here.
#include "autopilot/Bot.h"

#include "platform/core/Math.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {
class UIManagerObject;
}

namespace autopilot {

// The vehicle the task level drives now (LevelManger.vehicleTransform), or null.
engine::GameObject* TaskVehicle(const BotContext& ctx);
// The gameplay UI, or null.
game::UIManagerObject* TaskUi();
// The active zone tagged TAG nearest to FROM across the ground, or null.
engine::GameObject* NearestZone(engine::World& world, std::string_view tag, engine::Vec3 from);
// "(x, z)".
std::string WhereIs(engine::Vec3 point);

// Drives the task vehicle onto a zone and keeps it there while a gauge fills. A zone is entered
// along its length (a bay, the car-wash truck's mark beside its trailer): the vehicle first makes
// for a point on the zone's axis beyond its nearer end, then drives straight in, so that what
// stands beside the zone is never in its way. A zone far off (the fuel station) is driven to by the
// roads, after leaving the lot straight for the nearest one.
class ZoneDrive {
public:
    // This frame's keys; WHAT names the target in a failure. Fails the level when the zone has
    // not been reached within the step's time.
    void Step(BotContext& ctx, engine::GameObject& zone, const std::string& what);

private:
    const engine::GameObject* zone_ = nullptr;
    bool lined_ = false;   // past the point on the axis: straight in now
    bool onRoad_ = false;  // out of the lot onto the roads, for a zone far away
};

// The first active trigger tagged TAG in ROOT's hierarchy (ROOT itself first), or null.
engine::GameObject* ZoneIn(engine::GameObject& root, std::string_view tag);
// The current task's object (its optional one when another job was chosen), or null.
engine::GameObject* TaskObject(const BotContext& ctx);

}  // namespace autopilot
