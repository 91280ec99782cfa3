/*
 * Shows the grid of level buttons for the stored level mode and lets the mode buttons change it.
 * Enabling the canvas reads the mode from PrefsManager; picking a mode stores it first, so the
 * next enable comes back to the same grid. Both paths end in ShowGrid. FreeMode instead stores the
 * free game mode and leaves for the gameplay scene through the loading panel.
 */
#include "frontend/LevelSelecionHandler.h"

#include "frontend/LevelLockingCheck.h"
#include "frontend/MenuActions.h"
#include "progress/PrefsManager.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"

namespace game {

void LevelSelecionHandler::Describe(engine::Schema<LevelSelecionHandler>& s) {
    s.Field("Levels", &LevelSelecionHandler::Levels)
        .Field("Modes", &LevelSelecionHandler::Modes)
        .Field("loading", &LevelSelecionHandler::loading)
        .Method("FreeMode", &LevelSelecionHandler::FreeMode)
        .Method("ChallangeMode", &LevelSelecionHandler::ChallangeMode)
        .Method("ModeSelected", &LevelSelecionHandler::ModeSelected);
}

void LevelSelecionHandler::OnEnable() {
    const int mode = PrefsManager::GetLevelMode();
    LevelLockingCheck::UnlockCounter(mode, 0, true);
    ShowGrid(mode);
}

void LevelSelecionHandler::FreeMode() {
    menu::Click();
    engine::SetActive(Modes, false);
    PrefsManager::SetGameMode(PrefsManager::kFreeMode);
    menu::LoadThrough(loading.Get(), "GameplayFinal", "LevelSelecionHandler.FreeMode");
}

void LevelSelecionHandler::ChallangeMode(int modselect) {
    menu::Click();
    // Only 0, 1 and 2 are passed on; 3 or -1 changes neither the stored mode nor the grid.
    if (modselect >= 0 && modselect <= 2) ModeSelected(modselect);
}

void LevelSelecionHandler::ModeSelected(int modselect) {
    menu::Click();
    engine::SetActive(Modes, false);
    PrefsManager::SetGameMode(PrefsManager::kChallengeMode);
    PrefsManager::SetLevelMode(modselect);
    LevelLockingCheck::UnlockCounter(modselect, 0, true);
    ShowGrid(modselect);
}

void LevelSelecionHandler::ShowGrid(int levelMode) {
    // All grids go off first, so the previous mode's buttons cannot stay visible beside the new
    // ones.
    for (const auto& grid : Levels) engine::SetActive(grid, false);
    // A stored mode the canvas has no grid for shows none rather than a wrong one.
    if (levelMode >= 0 && levelMode < static_cast<int>(Levels.size())) {
        engine::SetActive(Levels[levelMode], true);
    } else {
        engine::Log::Warning("[menu] LevelSelecionHandler: stored selectMode ", levelMode, " has no level grid");
    }
}

}  // namespace game

ENGINE_REGISTER(game::LevelSelecionHandler)
