#pragma once
// One level button of the level grid: it opens when the unlock counter of the stored level mode has
// reached its place in the grid, and stays locked (padlock shown, not clickable) otherwise.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class LevelLockingCheck final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<LevelLockingCheck>& s);

    int ID = 1;            // the button's 1-based place in its mode's grid
    int LockingValue = 0;  // the counter read at start

    void Start() override;

    // The counter of LEVELMODE, read within what the game can hold (1 up to one past the grid's
    // last level); other modes give FALLBACK. With WARN a stored value outside it is logged.
    static int UnlockCounter(int levelMode, int fallback, bool warn = false);
};

}  // namespace game
