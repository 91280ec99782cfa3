/*
 * Registers a component that has no fields or methods of its own.
 */
#include "level/LevelData.h"

#include "platform/core/Schema.h"

ENGINE_REGISTER(game::LevelData)
