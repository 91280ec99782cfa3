#pragma once
// The coins a level pays: the level driver's reward table at the level number's index. A number
// the table does not cover pays 0 and says so, rather than reading past the table.
namespace game {

int LevelReward(int levelNumber);

}  // namespace game
