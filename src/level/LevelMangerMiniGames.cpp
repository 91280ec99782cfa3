// LevelManger's own mini-games: the water tank, filled while the water button is held, and the
// polish bar, filled by dragging over the vehicle. Each reports its task complete a little after
// its bar is full.
#include "level/LevelManger.h"

#include "level/LevelObjectives.h"
#include "progress/SoundManager.h"
#include "stations/PolishVehicleInfo.h"
#include "tools/PaintProperties.h"
#include "ui/UIManagerObject.h"

#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/ui/Layout.h"

namespace game {
namespace {

// A full water bar takes ten seconds of holding.
constexpr float kWaterFillPerSecond = 0.1f;
// Each drag event of the polish bar: 180 of them make the 0.9 that completes it.
constexpr float kPolishPerDrag = 0.005f;
// Half way, after 100 drag events from an empty bar, the button that finishes the polish is
// offered.
constexpr float kPolishOfferAt = 0.5f;
constexpr float kPolishDoneAt = 0.9f;
constexpr int kHumanHitsPerVideo = 5;
// Float sums of these small steps fall a hair short of the round marks (180 steps of 0.005 make
// 0.8999993); the marks count as reached within this, far less than one step.
constexpr float kFillSlack = 1e-4f;

// Where the finger is, or the mouse when no finger is down: the polish handle follows it.
engine::Vec2 PointerOnScreen(const engine::Input& input) {
    // With several fingers down, the first touch in the list decides the position.
    return input.TouchCount() > 0 ? input.GetTouch(0).position : input.PointerPosition();
}

// Moves a UI object so that its pivot sits at POINT (reference pixels).
void PlaceOnScreen(engine::Transform& widget, engine::Vec2 point) {
    // An object without a RectTransform is simply moved there and keeps its own z, so its depth
    // order does not change.
    engine::GameObject& object = widget.GetGameObject();
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) {
        widget.SetPosition({point.x, point.y, widget.Position().z});
        return;
    }
    const engine::UiRect now = engine::ScreenRect(object);
    // The pivot is a fraction of the rectangle's size. A rectangle from (100, 50) sized 200 by 40
    // with pivot (0.5, 0.5) has its pivot at (200, 70).
    const engine::Vec2 pivot = now.min + rect->pivot * now.Size();
    // Adding the difference leaves the anchors alone, and no conversion between screen and
    // anchored coordinates is needed. For the pivot at (200, 70) and a point of (230, 90),
    // anchoredPosition grows by (30, 20).
    rect->anchoredPosition += point - pivot;
}

// COLOR moved the fraction T of the way to opaque white.
engine::Color TowardsWhite(const engine::Color& color, float t) {
    // Each call covers a share of what is still missing, so a channel nears 1 without passing it.
    // Alpha moves the same way, and an alpha of 1 stays 1.
    const auto lerp = [t](float from) { return from + (1 - from) * t; };
    return {lerp(color.r), lerp(color.g), lerp(color.b), lerp(color.a)};
}

// Null when the object has no children, so callers can test for a hint that was not set up.
engine::GameObject* FirstChild(const engine::GameObject& object) {
    const engine::Transform& t = object.GetTransform();
    return t.ChildCount() > 0 ? &t.GetChild(0).GetGameObject() : nullptr;
}

}  // namespace

// Handles both the press and the release of the water button. The flag is kept even when there is
// no task list; the current task's driver animation follows it through its "Fill" parameter.
void LevelManger::SetWaterSupply(bool flag) {
    UIManagerObject* ui = UIManagerObject::instance;
    if (flag && ui && ui->waterSupplyButton) {
        if (engine::GameObject* hint = FirstChild(*ui->waterSupplyButton)) hint->SetActive(false);
    }
    isWaterSupplyDown = flag;
    engine::Log::Info("flag si ", flag ? "True" : "False");
    // currentTask can equal the task count after StartNewTask has run past the last task, so the
    // index is tested at both ends.
    if (std::vector<Task>* tasks = Tasks("SetWaterSupply"); tasks && currentTask >= 0 && currentTask < static_cast<int>(tasks->size())) {
        if (engine::Animator* driver = (*tasks)[static_cast<std::size_t>(currentTask)].driverAnimator.Get()) driver->SetBool("Fill", flag);
    }
}

// One step of filling, scaled by the frame time. When the bar is full it is emptied, the button is
// hidden and the driver's animation stops, and the task is reported after a delay.
void LevelManger::WaterFill() {
    UIManagerObject* ui = UIManagerObject::instance;
    if (!ui || !ui->waterFillBar) {
        engine::Log::Error("[level] LevelManger: the water button is held but there is no waterFillBar to fill; let go");
        // Dropping the hold here keeps the missing bar from being reported again for the same
        // press.
        isWaterSupplyDown = false;
        return;
    }
    engine::Image& bar = *ui->waterFillBar;
    // The amount depends on time and not on the frame rate: a frame of 0.02 s adds 0.002, so 500
    // such frames fill the bar.
    bar.SetFillAmount(bar.FillAmount() + kWaterFillPerSecond * Time().Delta());
    if (bar.FillAmount() < 1 - kFillSlack) return;
    // The full bar is emptied at once, so the test above cannot succeed again while the delayed
    // report is pending.
    bar.SetFillAmount(0);
    engine::SetActive(ui->waterSupplyButton, false);
    if (levelObjective && currentTask >= 0 && currentTask < static_cast<int>(levelObjective->taskHandler.tasks.size())) {
        if (engine::Animator* driver = levelObjective->taskHandler.tasks[static_cast<std::size_t>(currentTask)].driverAnimator.Get()) {
            driver->SetBool("Fill", false);
        }
    }
    Invoke("TaskCompleted", 2);
    isWaterSupplyDown = false;
}

// Hides the drag area's hint and opens the gesture; OnDragPolishBar ignores drag events until this
// flag is set.
void LevelManger::OnBeginDragPolishBar() {
    UIManagerObject* ui = UIManagerObject::instance;
    if (ui && ui->polishDragArea) {
        if (engine::GameObject* hint = FirstChild(*ui->polishDragArea)) hint->SetActive(false);
    }
    isDraggingPolishBar = true;
}

// One drag event adds a fixed step, however far the finger moved. The work is split into guarded
// parts: bar, handle and shine, then the finish button, then completion, then sound.
void LevelManger::OnDragPolishBar() {
    // Reaching the completion mark or using the finish button clears the flag, so the rest of the
    // same gesture cannot schedule a second report.
    if (!isDraggingPolishBar) return;
    // Kept outside the guards because the later ones compare it with the marks. If the first guard
    // ends before it reads the bar, fill is 0 and neither mark is reached.
    float fill = 0;
    Guarded("LevelManager-OnDragPolishBar-polishBarImage", [&] {
        UIManagerObject& ui = Need(UIManagerObject::instance, "UIManagerObject.instance");
        engine::Image& bar = Need(ui.polishBarImage.Get(), "UIManagerObject.polishBarImage");
        bar.SetFillAmount(bar.FillAmount() + kPolishPerDrag);
        fill = bar.FillAmount();
        const engine::Input* input = engine::Input::Current();
        if (!input) Fail("the input (engine::Input::Current())");
        const engine::Vec2 at = PointerOnScreen(*input) + engine::Vec2(polishHandleOffset.x, polishHandleOffset.y);
        PlaceOnScreen(Need(ui.polishHandle.Get(), "UIManagerObject.polishHandle"), at);
        // The shine trails the bar, since each step takes 0.005 of the remaining distance.
        // Starting from black, 180 steps leave 0.995 to the power of 180, about 0.406, so the
        // colour ends near 0.594 grey.
        paintMatColor = TowardsWhite(paintMatColor, kPolishPerDrag);
        Need(polishMat.Get(), "polishMat").SetColor("_ReflectColor", paintMatColor);
    });
    Guarded("LevelManager-OnDragPolishBar-completePolishButton", [&] {
        if (fill >= kPolishOfferAt - kFillSlack) {
            Need(Need(UIManagerObject::instance, "UIManagerObject.instance").completePolishButton.Get(),
                 "UIManagerObject.completePolishButton").SetActive(true);
        }
    });
    Guarded("LevelManager-OnDragPolishBar-camObject", [&] {
        // This return leaves just the lambda; the sound part below still runs.
        if (fill < kPolishDoneAt - kFillSlack) return;
        const auto& info = Need(GetWorld().FindObjectOfType<PolishVehicleInfo>(), "the scene's PolishVehicleInfo");
        Need(info.camObject.Get(), "PolishVehicleInfo.camObject").SetActive(true);
        Need(UIManagerObject::instance, "UIManagerObject.instance").HideGamePlay();
        Invoke("TaskCompleted", 4);
        // Cleared last, after the camera object and the UI were found. If one of them is lacking,
        // the gesture stays open and the next drag event tries again.
        isDraggingPolishBar = false;
    });
    Guarded("LevelManager-OnDragPolishBar-SoundManager", [&] {
        SoundManager& sound = Need(SoundManager::Instance, "SoundManager.Instance");
        const engine::AudioSource& effects =
            Need(sound.resource ? sound.resource->GetComponent<engine::AudioSource>() : nullptr, "SoundManager's effect source");
        // Drag events come in quick succession, so the clip starts again only once the effect
        // source has fallen quiet.
        if (!effects.IsPlaying()) sound.PlayOneShotSounds(sound.sprayClip);
    });
}

// The bar keeps its fill, so the next drag goes on from there.
void LevelManger::OnEndDragPolishBar() {
    isDraggingPolishBar = false;
    if (SoundManager* sound = SoundManager::Instance) sound->StopOneShotClip();
}

// The button's way to the same end as a full drag: it ends the gesture, fills the bar, shows the
// polished vehicle and schedules the report. The shine colour is left as the dragging made it.
void LevelManger::AutoCompletePolish() {
    isDraggingPolishBar = false;
    if (UIManagerObject* ui = Ui("the polish complete button")) {
        if (ui->polishBarImage) ui->polishBarImage->SetFillAmount(1);
        // Hidden at once, because a second press would schedule a second TaskCompleted, which
        // could then land on the following task.
        engine::SetActive(ui->completePolishButton, false);
    }
    if (const auto* info = GetWorld().FindObjectOfType<PolishVehicleInfo>()) {
        engine::SetActive(info->camObject, true);
    } else {
        engine::Log::Error("[level] LevelManger: AutoCompletePolish finds no PolishVehicleInfo to show the polished vehicle");
    }
    Invoke("TaskCompleted", 4);
}

// Hands the work to the scene's PaintProperties and hides its button. Unlike AutoCompletePolish,
// it schedules no TaskCompleted itself.
void LevelManger::AutoCompletePolishDirt() {
    if (auto* paint = GetWorld().FindObjectOfType<PaintProperties>()) {
        paint->AutoCompletePolish();
    } else {
        engine::Log::Error("[level] LevelManger: AutoCompletePolishDirt finds no PaintProperties in the scene");
    }
    if (UIManagerObject* ui = Ui("the auto-complete button")) engine::SetActive(ui->autoCompletePolish, false);
}

}  // namespace game
