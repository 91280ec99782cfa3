// The Park task: the vehicle driven onto the task's bay (a "ParkingPoint" zone), where it stays
// until the parking gauge has filled and the level snaps it to its mark.
#include "autopilot/TaskPlayers.h"

#include "progress/StaticObjects.h"

namespace autopilot {
namespace {

class ParkPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        engine::GameObject* bay = TaskObject(ctx);
        engine::GameObject* zone = bay ? ZoneIn(*bay, game::StaticObjects::ParkingPoint) : nullptr;
        if (!zone) {
            ctx.pilot.Release();  // parked: the bay has gone and the next task is a second away
            return;
        }
        drive_.Step(ctx, *zone, "the parking bay");
    }

private:
    ZoneDrive drive_;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Park", ParkPlayer)

}  // namespace autopilot
