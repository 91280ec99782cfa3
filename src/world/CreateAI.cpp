#include "world/CreateAI.h"

ENGINE_REGISTER(game::CreateAI)
