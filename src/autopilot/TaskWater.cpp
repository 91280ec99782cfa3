// The WaterSupply, Repair and Brush tasks: the work button (the water button) held down with one
// finger until its bar is full and the button goes away.
#include "autopilot/TaskPlayers.h"

#include "ui/UIManagerObject.h"

namespace autopilot {
namespace {

constexpr int kWaterFinger = 2;

class WaterPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        ctx.pilot.Release();
        const game::UIManagerObject* ui = TaskUi();
        const UiTarget* button = ui ? ctx.ui.Of(ui->waterSupplyButton.Get()) : nullptr;
        if (!button) {
            if (ctx.input.Touching(kWaterFinger)) ctx.input.TouchUp(kWaterFinger);
            return;
        }
        if (!ctx.input.Touching(kWaterFinger)) ctx.input.TouchDown(kWaterFinger, button->centre);
    }
};

}  // namespace

AUTOPILOT_PLAYER("Task:WaterSupply", WaterPlayer)
AUTOPILOT_PLAYER("Task:Repair", WaterPlayer)
AUTOPILOT_PLAYER("Task:Brush", WaterPlayer)

}  // namespace autopilot
