#pragma once
// The plainest level starter: a button stores the level and another loads the gameplay scene at
// once, without a loading panel.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class LevelSelectionManager final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelSelectionManager>& s);

    void SetLevelValue(int lValue);
    void LoadGamePlay();
};

}  // namespace game
