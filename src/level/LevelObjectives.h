#pragma once
// Sits on the root of every task-level template and carries the level's tasks.
#include "level/TaskHandler.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class LevelObjectives final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelObjectives>& s);

    TaskHandler taskHandler;
};

}  // namespace game
