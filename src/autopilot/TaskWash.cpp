// The Wash task: the dirty vehicle driven onto the car-wash truck's mark (the truck's parking
// point), where it stays until the gauge fills; the truck's rig then takes it, washes it and
// reports the task, so the player only waits with its hands off.
#include "autopilot/TaskPlayers.h"

#include "level/CarController.h"
#include "level/LevelManger.h"
#include "progress/StaticObjects.h"

#include "platform/core/GameObject.h"

namespace autopilot {
namespace {

class WashPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        const game::LevelManger* level = ctx.Level();
        const auto* rig = level && level->truckTransform ? level->truckTransform->GetGameObject().GetComponent<game::CarController>() : nullptr;
        engine::GameObject* mark = rig && rig->parkingPoint ? ZoneIn(*rig->parkingPoint, game::StaticObjects::ParkingPoint) : nullptr;
        if (!mark) {
            ctx.pilot.Release();  // on the mark: the rig is washing
            if (!rig && ctx.StepSeconds() > 5) ctx.Fail("no car-wash truck to wash at");
            return;
        }
        drive_.Step(ctx, *mark, "the car-wash truck's mark");
    }

private:
    ZoneDrive drive_;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Wash", WashPlayer)

}  // namespace autopilot
