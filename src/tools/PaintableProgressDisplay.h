#pragma once
// The coverage tracker of a paintable vehicle: it averages what the body parts' channel counters
// report for one paint channel, shows the distance to a threshold on the paint progress bar, and
// when its test holds it shows the finished vehicle, puts the tools away and, 3 seconds later,
// reports the paint task complete. A paint set-up (PaintProperties::SetBodyColorNow) writes its
// channel, test, threshold and bar direction, may shorten its counter list and then enables it;
// the first StartDelay seconds after enabling only register.
#include "tools/TreatmentTypes.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/paint/Paint.h"

#include <optional>
#include <vector>

namespace game {

class PaintProperties;

ENGINE_ENUM(Conditions, Less = 0, Greater = 1, Equal = 2)

class PaintableProgressDisplay final : public engine::Behaviour {
public:
    using Conditions = game::Conditions;

    static void Describe(engine::Schema<PaintableProgressDisplay>& s);

    TreatmentTypes Type = TreatmentTypes::Water;  // the measured channel
    engine::Ref<engine::ChannelCounterWatcher> cc;  // the watcher on this object, found when enabled
    // One per paintable body part, main body first.
    std::vector<engine::Ref<engine::ChannelCounter>> counters;
    bool isDone = false;
    float sumRatio = 0;
    int i = 0;
    int Registercounter = 0;
    bool AllRegistered = false;
    float timeCount = 0;
    float StartDelay = 2;
    Conditions Condition = Conditions::Less;
    float RatioThreshold = 0;
    bool IsConditionSatisfy = false;
    bool singleCall = false;
    bool MoveBack = false;  // true: the bar fills towards 1 as the average nears the threshold
    float OriginalFillAmount = 0;
    float progress = 0;  // what the bar was last given, for the live percentage and scripts

    void OnEnable() override;
    void Update() override;

    void CheckRegister();
    void Initlize();
    // Shows the finished vehicle, hides the gameplay controls and the tools; the hand-over follows.
    void FillComplete();
    // Hides the vehicle's completion object and reports the paint task complete.
    void TaskCompleteNow();

    // The average of the measured channel over the counters listed now; none for the scraper and
    // polisher kinds, which measure nothing.
    std::optional<float> Average();
    // Whether the counter at INDEX alone passes the test (what the highlight key shows).
    bool PartPasses(std::size_t index) const;
    // While H is held, the parts that still fail the test show in a bright colour where their
    // layer covers: the dirt, soap or paint still to go.
    void ShowWorkLeft();

private:
    // The polish short-cut schedules this tracker's hand-over, as the tracker's own completion does.
    friend class PaintProperties;
    bool Test(float value) const;
    PaintProperties* Properties() const;
};

}  // namespace game
