#pragma once
// What the application asks of the game: the scenes it can load. Until content files are loaded,
// the game has one scene built in code, "Boot", which the headless runs play.
#include "platform/core/World.h"

namespace game {

inline constexpr const char* kBootScene = "Boot";

// Registers every scene the game has with WORLD.
void RegisterScenes(engine::World& world);

}  // namespace game
