#pragma once
// Marks the items of a level's template; it holds nothing of its own.
#include "platform/core/Behaviour.h"

namespace game {

class LevelItems final : public engine::Behaviour {};

}  // namespace game
