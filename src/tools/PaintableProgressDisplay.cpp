#include "tools/PaintableProgressDisplay.h"

namespace game {

void PaintableProgressDisplay::Describe(engine::Schema<PaintableProgressDisplay>& s) {
    s.Field("Type", &PaintableProgressDisplay::Type)
        .Field("counters", &PaintableProgressDisplay::counters)
        .Field("Condition", &PaintableProgressDisplay::Condition)
        .Field("RatioThreshold", &PaintableProgressDisplay::RatioThreshold)
        .Field("MoveBack", &PaintableProgressDisplay::MoveBack);
}

}  // namespace game

ENGINE_REGISTER(game::PaintableProgressDisplay)
