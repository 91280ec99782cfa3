#include "world/CreateAI.h"

#include "platform/core/Schema.h"

ENGINE_REGISTER(game::CreateAI)
