#include "frontend/LevelLockingCheck.h"

#include "progress/PrefsManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/ui/Widgets.h"

#include <algorithm>

namespace game {
namespace {

// The grids hold 25 scenario levels and 10 of each car-wash mode; a counter past its grid opens
// every button, so it is read as the grid's size.
int GridSize(int levelMode) { return levelMode == 0 ? 25 : 10; }

}  // namespace

void LevelLockingCheck::Describe(engine::Schema<LevelLockingCheck>& s) {
    s.Field("ID", &LevelLockingCheck::ID).Field("LockingValue", &LevelLockingCheck::LockingValue);
}

int LevelLockingCheck::UnlockCounter(int levelMode, int fallback, bool warn) {
    int stored = 0;
    const char* key = "";
    switch (levelMode) {
        case 0: stored = PrefsManager::GetLevelLocking(), key = "UNLOCKLEVEL"; break;
        case 1: stored = PrefsManager::GetSnowLevelLocking(), key = "UNLOCKLEVELSNOW"; break;
        case 2: stored = PrefsManager::GetDesertLevelLocking(), key = "UNLOCKLEVELDESERT"; break;
        default: return fallback;
    }
    // The first level of every mode is always open, and the counter grows by one a completion up
    // to one past the last level; anything else is damaged progress.
    const int held = std::clamp(stored, 1, GridSize(levelMode) + 1);
    if (warn && held != stored) engine::Log::Warning("[menu] stored ", key, " ", stored, " is out of range; read as ", held);
    return held;
}

void LevelLockingCheck::Start() {
    LockingValue = UnlockCounter(PrefsManager::GetLevelMode(), LockingValue);
    if (LockingValue < ID) return;
    const engine::Transform& self = GetGameObject().GetTransform();
    if (self.ChildCount() > 1) self.GetChild(1).GetGameObject().SetActive(false);
    if (engine::Button* button = GetGameObject().GetComponent<engine::Button>()) button->interactable = true;
}

}  // namespace game

ENGINE_REGISTER(game::LevelLockingCheck)
