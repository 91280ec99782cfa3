/*
 * On start, turns the stored level number into an index into its template list and clones that one
 * template into the world. The wrap to level 1 runs before the number is read, so the clone and
 * the stored number agree.
 */
#include "level/LevelSpawningManager.h"

#include "progress/PrefsManager.h"
#include "ui/LevelCompleteScript.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void LevelSpawningManager::Describe(engine::Schema<LevelSpawningManager>& s) {
    s.Field("levels", &LevelSpawningManager::levels);
}

void LevelSpawningManager::Start() {
    // A stored 20 becomes 1 and spawns entry 0, while 19 is kept and picks entry 18.
    if (PrefsManager::GetCurrentLevel() >= 20) PrefsManager::SetCurrentLevel(1);
    // The same whether the level-complete panel asked for a replay or not: it clones afresh.
    const int level = PrefsManager::GetCurrentLevel();
    if (LevelCompleteScript::oneTimeInstantiate) engine::Log::Info("[level] LevelSpawningManager: LEVEL ", level, " again");
    const int index = level - 1;
    // An unset reference inside the list counts as a missing template too.
    if (index < 0 || index >= static_cast<int>(levels.size()) || !levels[static_cast<std::size_t>(index)]) {
        engine::Log::Error("[level] LevelSpawningManager on '", GetGameObject().Path(), "': no level template for LEVEL ",
                           level, " (levels holds ", levels.size(), "); nothing is spawned");
        return;
    }
    GetWorld().Instantiate(levels[static_cast<std::size_t>(index)]->GetGameObject());
}

}  // namespace game

ENGINE_REGISTER(game::LevelSpawningManager)
