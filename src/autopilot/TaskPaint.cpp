// The Paint task: the dirt tutorial, when it shows, tapped away as a player would; then the paint
// sweep over the body until the coverage tracker's test holds.
#include "autopilot/PaintSweep.h"
#include "autopilot/TaskPlayers.h"

#include "ui/UIManagerObject.h"

namespace autopilot {
namespace {

class PaintPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        ctx.pilot.Release();
        const game::UIManagerObject* ui = TaskUi();
        if (const UiTarget* tutorial = ui ? ctx.ui.Of(ui->DirtTutorial.Get()) : nullptr) {
            UiFinder::Tap(ctx.input, *tutorial);
            return;
        }
        sweep_.Step(ctx.world, ctx.input);
    }

private:
    PaintSweep sweep_;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Paint", PaintPlayer)

}  // namespace autopilot
