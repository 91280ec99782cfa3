/*
 * Registers the bar values with the schema under the name Values.
 */
#include "level/Specification.h"

#include "platform/core/Schema.h"

namespace game {

void Specification::Describe(engine::Schema<Specification>& s) { s.Field("Values", &Specification::Values); }

}  // namespace game
