#pragma once
// The race's stopwatch on the HUD: while a racing opponent's stopwatch runs (a race level is
// under way), its label is up and reads that time (after the frame's count); otherwise the label
// is down.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/ui/Widgets.h"

namespace game {

class RaceStopwatch final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<RaceStopwatch>& s);

    engine::Ref<engine::Text> label;

    void LateUpdate() override;
    void OnDisable() override;
};

}  // namespace game
