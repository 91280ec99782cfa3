#include "level/TriggerObject.h"

ENGINE_REGISTER(game::TriggerObject)
