#pragma once
// Marks a level template that the level spawner clones.
#include "platform/core/Behaviour.h"

namespace game {

class LevelData final : public engine::Behaviour {};

}  // namespace game
