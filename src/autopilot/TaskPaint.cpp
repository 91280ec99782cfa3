// The Paint task: the dirt tutorial, when it shows, tapped away as a player would; then the paint
// sweep over the body until the coverage tracker's test holds.
#include "autopilot/PaintSweep.h"
#include "autopilot/TaskPlayers.h"

#include "ui/UIManagerObject.h"

namespace autopilot {
namespace {

constexpr int kBlindViews = 8;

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
        // Turned all the way round twice and never a ray on the body: nothing here can be painted.
        if (sweep_.NeverFound() && sweep_.Views() >= kBlindViews) ctx.Fail("the paint view shows no body to paint");
    }

private:
    PaintSweep sweep_;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Paint", PaintPlayer)

}  // namespace autopilot
