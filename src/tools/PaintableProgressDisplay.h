#pragma once
// The coverage tracker of a paintable vehicle: it averages what the body parts' channel counters
// report for one paint channel and ends the paint task when that average passes a threshold.
// A paint set-up (PaintProperties::SetBodyColorNow) writes its channel, test, threshold and bar
// direction, may shorten its counter list and then enables it. Measuring arrives with the paint
// tools; so far it carries the settings a set-up writes and hands a finished task over to the
// level driver (TaskCompleteNow, a delayed call of the completion and of the polish short-cut).
#include "tools/TreatmentTypes.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Enum.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class PaintProperties;

ENGINE_ENUM(Conditions, Less = 0, Greater = 1, Equal = 2)

class PaintableProgressDisplay final : public engine::Behaviour {
public:
    using Conditions = game::Conditions;

    static void Describe(engine::Schema<PaintableProgressDisplay>& s);

    TreatmentTypes Type = TreatmentTypes::Water;  // the measured channel
    // One per paintable body part, main body first: the objects that carry each part's paint
    // surface and channel counter (those components come with the mesh-painting package).
    std::vector<engine::Ref<engine::GameObject>> counters;
    Conditions Condition = Conditions::Less;
    float RatioThreshold = 0;
    bool MoveBack = false;  // true: the bar fills towards 1 as the average nears the threshold

    // Hides the vehicle's completion object and reports the paint task complete.
    void TaskCompleteNow();

private:
    // The polish short-cut schedules this tracker's hand-over, as the tracker's own completion does.
    friend class PaintProperties;
};

}  // namespace game
