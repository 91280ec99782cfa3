/*
 * Registers the marker list with the schema under the name AllPosition.
 */
#include "level/PlayerPositionsAll.h"

#include "platform/core/Schema.h"

namespace game {

void PlayerPositionsAll::Describe(engine::Schema<PlayerPositionsAll>& s) { s.Field("AllPosition", &PlayerPositionsAll::AllPosition); }

}  // namespace game
