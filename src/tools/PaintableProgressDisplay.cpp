/*
 * Runs a paint task from measurement to hand-over, one Update at a time. Update first waits in
 * CheckRegister, which ends by storing the starting distance to the threshold; later frames
 * compare the current average with that distance to fill the bar. The first frame whose test holds
 * schedules FillComplete, which stops the measuring and schedules TaskCompleteNow. Type,
 * Condition, RatioThreshold and counters must be set before the delay ends, since the stored
 * distance depends on them.
 */
#include "tools/PaintableProgressDisplay.h"

#include "level/LevelManger.h"
#include "tools/PaintProperties.h"
#include "tools/ToolPositioner.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Log.h"
#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/input/Input.h"
#include "platform/ui/Ui.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {
namespace {

// What holding H paints over the work still to do.
constexpr engine::Color kWorkLeft{1.0f, 0.15f, 0.75f, 0.8f};

// Maps a treatment to the paint channel it is measured in. With no channel, Average gives no value
// and PartPasses counts the part as passing.
std::optional<int> ChannelOf(TreatmentTypes type) {
    switch (type) {
        case TreatmentTypes::Foam: return engine::kRed;
        case TreatmentTypes::RePainter: return engine::kGreen;
        case TreatmentTypes::Water: return engine::kAlpha;
        case TreatmentTypes::PaintScraper:
        case TreatmentTypes::PaintPolish: break;
    }
    return std::nullopt;
}

}  // namespace

void PaintableProgressDisplay::Describe(engine::Schema<PaintableProgressDisplay>& s) {
    s.Field("Type", &PaintableProgressDisplay::Type)
        .Field("cc", &PaintableProgressDisplay::cc)
        .Field("counters", &PaintableProgressDisplay::counters)
        .Field("isDone", &PaintableProgressDisplay::isDone)
        .Field("sumRatio", &PaintableProgressDisplay::sumRatio)
        .Field("i", &PaintableProgressDisplay::i)
        .Field("Registercounter", &PaintableProgressDisplay::Registercounter)
        .Field("AllRegistered", &PaintableProgressDisplay::AllRegistered)
        .Field("timeCount", &PaintableProgressDisplay::timeCount)
        .Field("StartDelay", &PaintableProgressDisplay::StartDelay)
        .Field("Condition", &PaintableProgressDisplay::Condition)
        .Field("RatioThreshold", &PaintableProgressDisplay::RatioThreshold)
        .Field("IsConditionSatisfy", &PaintableProgressDisplay::IsConditionSatisfy)
        .Field("singleCall", &PaintableProgressDisplay::singleCall)
        .Field("MoveBack", &PaintableProgressDisplay::MoveBack)
        .Field("OriginalFillAmount", &PaintableProgressDisplay::OriginalFillAmount)
        .Field("progress", &PaintableProgressDisplay::progress)
        .Method("CheckRegister", &PaintableProgressDisplay::CheckRegister)
        .Method("Initlize", &PaintableProgressDisplay::Initlize)
        .Method("FillComplete", &PaintableProgressDisplay::FillComplete)
        .Method("TaskCompleteNow", &PaintableProgressDisplay::TaskCompleteNow);
}

// Looked up through the parents on each call; the callers accept null and skip the vehicle's part
// of the work.
PaintProperties* PaintableProgressDisplay::Properties() const {
    return GetGameObject().GetComponentInParent<PaintProperties>();
}

void PaintableProgressDisplay::OnEnable() {
    timeCount = 0;
    cc = GetGameObject().GetComponent<engine::ChannelCounterWatcher>();
}

// A null entry adds nothing but still counts in the divisor: 0.9, 0.6 and a null entry average
// 0.5. An empty list gives 0 instead of dividing by zero.
std::optional<float> PaintableProgressDisplay::Average() {
    const std::optional<int> channel = ChannelOf(Type);
    if (!channel) return std::nullopt;
    float sum = 0;
    for (i = 0; i < static_cast<int>(counters.size()); ++i) {
        if (const engine::ChannelCounter* counter = counters[static_cast<std::size_t>(i)].Get()) sum += counter->Ratio(*channel);
    }
    return counters.empty() ? 0.0f : sum / static_cast<float>(counters.size());
}

// Less and Greater are strict, so a value exactly at the threshold passes neither.
bool PaintableProgressDisplay::Test(float value) const {
    switch (Condition) {
        case Conditions::Less: return value < RatioThreshold;
        case Conditions::Greater: return value > RatioThreshold;
        case Conditions::Equal: return value == RatioThreshold;
    }
    // Reached only by a condition outside the three listed; the previous answer then stands.
    return IsConditionSatisfy;
}

// Parts that cannot be measured count as passing, so ShowWorkLeft does not light them.
bool PaintableProgressDisplay::PartPasses(std::size_t index) const {
    const std::optional<int> channel = ChannelOf(Type);
    if (!channel || index >= counters.size() || !counters[index]) return true;
    return Test(counters[index]->Ratio(*channel));
}

// Adds frame time until it exceeds StartDelay. With a delay of 2 and frames of 0.5 seconds, five
// calls bring timeCount to 2.5 and the sixth registers.
void PaintableProgressDisplay::CheckRegister() {
    if (timeCount > StartDelay) {
        AllRegistered = true;
        Initlize();
    } else {
        AllRegistered = false;
        timeCount += Time().Delta();
    }
}

void PaintableProgressDisplay::Initlize() {
    const float average = Average().value_or(0.0f);
    OriginalFillAmount = std::abs(average - RatioThreshold);
}

void PaintableProgressDisplay::Update() {
    // The frame that completes registration returns too, so measuring begins on the next one.
    if (!AllRegistered) {
        CheckRegister();
        return;
    }
    if (isDone) return;
    // Without a measurable channel sumRatio keeps its last value.
    if (const std::optional<float> average = Average()) sumRatio = *average;
    if (Condition == Conditions::Less || Condition == Conditions::Greater || Condition == Conditions::Equal) {
        IsConditionSatisfy = Test(sumRatio);
    }
    // A start already at the threshold is no distance to cover: the bar reads done, not undefined.
    const float d = OriginalFillAmount > 0 ? std::abs(sumRatio - RatioThreshold) / OriginalFillAmount : 0.0f;
    // Example with a threshold of 0.03 and a start of 1.0: at 0.515 the remaining share d is 0.485
    // / 0.97 = 0.5, and at the threshold it is 0. MoveBack turns that falling share into a rising
    // bar.
    progress = MoveBack ? 1 - d : d;
    if (UIManagerObject* ui = UIManagerObject::instance) {
        ui->UpdateBarProgress(progress);
        // The live share of the work done, which players watch more than the bar.
        if (ui->paintProgressBarText) {
            // The average can move away from the threshold. From a start of 0.5 against 0.03, a
            // rise to 0.6 makes d about 1.21 and progress about -0.21, which the text shows as 0%.
            // Rounding down keeps 100% for a full bar.
            const float shown = std::clamp(progress, 0.0f, 1.0f);
            ui->paintProgressBarText->text = std::to_string(static_cast<int>(std::floor(shown * 100.0f))) + "%";
        }
    }
    ShowWorkLeft();
    // Update keeps running during the second before FillComplete, so singleCall stops it from
    // scheduling another completion each frame. A test that fails again in that second does not
    // cancel it.
    if (IsConditionSatisfy && !singleCall) {
        singleCall = true;
        Invoke("FillComplete", 1);
        if (UIManagerObject* ui = UIManagerObject::instance) engine::SetActive(ui->effect3, false);
    }
}

// Rewrites the highlight of every surface each frame, so letting go of H clears it on the next
// update.
void PaintableProgressDisplay::ShowWorkLeft() {
    const engine::Input* input = engine::Input::Current();
    const bool asked = input && input->GetKey("H");
    for (std::size_t part = 0; part < counters.size(); ++part) {
        engine::PaintSurface* surface = counters[part] ? counters[part]->Surface() : nullptr;
        if (surface) surface->highlight = asked && !PartPasses(part) ? kWorkLeft : engine::Color{0, 0, 0, 0};
    }
}

void PaintableProgressDisplay::FillComplete() {
    isDone = true;
    // Once isDone is set, Update no longer reaches ShowWorkLeft, so a highlight still showing has
    // to be cleared here.
    for (const engine::Ref<engine::ChannelCounter>& counter : counters) {
        if (engine::PaintSurface* surface = counter ? counter->Surface() : nullptr) surface->highlight = {0, 0, 0, 0};
    }
    if (PaintProperties* paint = Properties()) {
        paint->EnableEndObject(true);
        if (paint->CamObject) paint->CamObject->SetActive(true);
    }
    if (UIManagerObject* ui = UIManagerObject::instance) ui->HideGamePlay();
    Invoke("TaskCompleteNow", 3);
    if (ToolPositioner* router = ToolPositioner::Instance(GetWorld()); router && router->ToolOperation) {
        router->ToolOperation->GetGameObject().SetActive(false);
    }
    if (LevelManger* driver = LevelManger::instance) {
        engine::SetActive(driver->PaintSprey, false);
        engine::SetActive(driver->paintCamera, false);
    }
}

// Also entered directly from the polish short-cut. The completion object is hidden before the
// driver is told that the task is over.
void PaintableProgressDisplay::TaskCompleteNow() {
    if (PaintProperties* paint = Properties()) paint->EnableEndObject(false);
    if (LevelManger* driver = LevelManger::instance) {
        driver->TaskCompleted();
    } else {
        engine::Log::Error("[tools] PaintableProgressDisplay on '", GetGameObject().Path(), "': no level driver to report the task to");
    }
}

}  // namespace game

ENGINE_REGISTER(game::PaintableProgressDisplay)
