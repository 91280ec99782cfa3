#pragma once
// Clones the level of the stored level number from its own list of level templates, for a scene
// whose levels are templates rather than objects of the scene. Its list holds the first 19 levels:
// a number of 20 or more starts over at level 1 (and is stored so).
#include "level/LevelData.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class LevelSpawningManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelSpawningManager>& s);

    std::vector<engine::Ref<LevelData>> levels;  // templates, by level number - 1

    void Start() override;
};

}  // namespace game
