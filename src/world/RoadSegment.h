#pragma once
// One straight stretch of road by its centre line, from end to end on the ground: what the town's
// put-back snaps a vehicle onto.
#include "platform/core/Math.h"
#include "platform/core/SchemaFwd.h"

namespace game {

struct RoadSegment {
    engine::Vec3 from{0, 0, 0};
    engine::Vec3 to{0, 0, 0};

    static void Describe(engine::Schema<RoadSegment>& s);
};

}  // namespace game
