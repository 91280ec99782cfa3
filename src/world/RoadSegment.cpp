/*
 * Names a road stretch's two end points for the engine's schema.
 */
#include "world/RoadSegment.h"

#include "platform/core/Schema.h"

namespace game {

void RoadSegment::Describe(engine::Schema<RoadSegment>& s) {
    s.Field("from", &RoadSegment::from).Field("to", &RoadSegment::to);
}

}  // namespace game
