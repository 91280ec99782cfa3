/*
 * Looks up a level's payout in the live level driver, handling a missing driver and an uncovered
 * number alike.
 */
#include "level/LevelReward.h"

#include "level/LevelManger.h"

#include "platform/core/Log.h"

namespace game {

int LevelReward(int levelNumber) {
    const LevelManger* driver = LevelManger::instance;
    const int index = levelNumber - 1;
    // Level 1 reads entry 0, while level 0 gives index -1 and stops here before the cast to an
    // unsigned type.
    if (driver && index >= 0 && index < static_cast<int>(driver->reward.size())) {
        return driver->reward[static_cast<std::size_t>(index)];
    }
    engine::Log::Error("[level] no reward for LEVEL ", levelNumber,
                       driver ? " in LevelManger.reward" : " (no LevelManger)", "; it pays 0");
    return 0;
}

}  // namespace game
