#pragma once
// The spawn points of one scenario level: one copy of the chosen vehicle is cloned at each, in order.
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"

#include <vector>

namespace game {

struct PlayerPositionsAll {
    std::vector<engine::Ref<engine::Transform>> AllPosition;

    static void Describe(engine::Schema<PlayerPositionsAll>& s);
};

}  // namespace game
