/*
 * Stores the chosen level and loads the gameplay scene as two separate button actions; neither
 * calls the other, so a level not set before the load leaves the previously stored one in force.
 */
#include "frontend/LevelSelectionManager.h"

#include "progress/PrefsManager.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {

void LevelSelectionManager::Describe(engine::Schema<LevelSelectionManager>& s) {
    s.Method("SetLevelValue", &LevelSelectionManager::SetLevelValue).Method("LoadGamePlay", &LevelSelectionManager::LoadGamePlay);
}

void LevelSelectionManager::SetLevelValue(int lValue) { PrefsManager::SetCurrentLevel(lValue); }

// Build index 2 is the gameplay scene.
void LevelSelectionManager::LoadGamePlay() { GetWorld().LoadScene(2); }

}  // namespace game

ENGINE_REGISTER(game::LevelSelectionManager)
