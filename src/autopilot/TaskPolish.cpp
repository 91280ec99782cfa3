// The Polish task: one finger rubbed back and forth over the polish drag area until the bar is
// full and the finished car shows.
#include "autopilot/TaskPlayers.h"

#include "ui/UIManagerObject.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace autopilot {
namespace {

constexpr int kPolishFinger = 3;
constexpr float kRubStepPx = 10;  // one drag event a frame, each a stroke of the bar

class PolishPlayer final : public LevelPlayer {
public:
    void Step(BotContext& ctx) override {
        ctx.pilot.Release();
        const game::UIManagerObject* ui = TaskUi();
        const bool full = ui && ui->polishBarImage && ui->polishBarImage->FillAmount() >= 0.9f - 1e-4f;
        const UiTarget* area = ui && !full ? ctx.ui.Of(ui->polishDragArea.Get()) : nullptr;
        if (!area && !ctx.input.Touching(kPolishFinger)) return;
        if (!area) {
            ctx.input.TouchUp(kPolishFinger);
            return;
        }
        // Rub within the middle half of the area, turning at its ends.
        const float left = area->rect.min.x + (area->rect.max.x - area->rect.min.x) * 0.25f;
        const float right = area->rect.max.x - (area->rect.max.x - area->rect.min.x) * 0.25f;
        if (!ctx.input.Touching(kPolishFinger)) {
            at_ = {left, area->centre.y};
            step_ = kRubStepPx;
            ctx.input.TouchDown(kPolishFinger, at_);
            return;
        }
        if (at_.x + step_ > right || at_.x + step_ < left) step_ = -step_;
        at_.x = std::clamp(at_.x + step_, left, right);
        ctx.input.TouchMove(kPolishFinger, at_);
    }

private:
    engine::Vec2 at_{0, 0};
    float step_ = kRubStepPx;
};

}  // namespace

AUTOPILOT_PLAYER("Task:Polish", PolishPlayer)

}  // namespace autopilot
