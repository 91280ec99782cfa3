/*
 * Registers the component with the engine and exposes its task handler under one schema name.
 */
#include "level/LevelObjectives.h"

#include "platform/core/Schema.h"

namespace game {

void LevelObjectives::Describe(engine::Schema<LevelObjectives>& s) { s.Field("taskHandler", &LevelObjectives::taskHandler); }

}  // namespace game

ENGINE_REGISTER(game::LevelObjectives)
