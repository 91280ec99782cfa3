/*
 * Registers LevelItems, a marker behaviour without data, with the engine.
 */
#include "level/LevelItems.h"

#include "platform/core/Schema.h"

ENGINE_REGISTER(game::LevelItems)
