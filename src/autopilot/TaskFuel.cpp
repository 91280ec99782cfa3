// The Fuel task: the vehicle driven to the nearest fuel station's entrance (its "FuelStation"
// zone), where it stays until the station takes it; the station fills it and hands it back.
#include "autopilot/TaskPlayers.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace autopilot {
namespace {

class FuelPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        engine::GameObject* vehicle = TaskVehicle(ctx);
        if (!vehicle) {
            ctx.pilot.Release();  // the station has it
            return;
        }
        if (!entrance_ || !entrance_->ActiveInHierarchy() || entrance_->Dying()) {
            entrance_ = NearestZone(ctx.world, "FuelStation", vehicle->GetTransform().Position());
        }
        if (!entrance_) {
            ctx.pilot.Hold(*vehicle);
            if (ctx.StepSeconds() > 5) ctx.Fail("no fuel station entrance in the town");
            return;
        }
        drive_.Step(ctx, *entrance_, "the fuel station");
    }

private:
    engine::GameObject* entrance_ = nullptr;
    ZoneDrive drive_;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Fuel", FuelPlayer)

}  // namespace autopilot
