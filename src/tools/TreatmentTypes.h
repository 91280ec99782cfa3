#pragma once
// The kind of a hand tool. The coverage tracker reuses it to pick the paint channel it measures
// (Foam red, Water alpha, RePainter green). The values are authored in content, so they are fixed.
#include "platform/core/Enum.h"

namespace game {

ENGINE_ENUM(TreatmentTypes, Foam = 0, Water = 1, PaintScraper = 2, RePainter = 3, PaintPolish = 4)

}  // namespace game
