/*
 * Gives the menu screens one click sound and one way to change scene. LoadThrough shows the panel,
 * then uses the loader found under it or, failing that, the panel's own world, so a missing loader
 * costs only the loading display.
 */
#include "frontend/MenuActions.h"

#include "progress/SoundManager.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/SceneLoader.h"

#include <string>

namespace game::menu {

void Click() {
    if (SoundManager* sound = SoundManager::Instance) sound->PlayOneShotSounds(sound->click);
}

void LoadThrough(engine::GameObject* panel, std::string_view scene, std::string_view who) {
    const std::string name(scene);
    // The direct load below also needs the panel, to reach the world.
    if (!panel) {
        engine::Log::Error("[menu] ", who, ": no loading panel; '", name, "' is not loaded");
        return;
    }
    panel->SetActive(true);
    if (engine::SceneLoader* loader = panel->GetComponentInChildren<engine::SceneLoader>(true)) {
        loader->LoadScene(name);
        return;
    }
    engine::Log::Error("[menu] ", who, ": no SceneLoader under '", panel->Path(), "'; loading '", name,
                       "' without the loading screen");
    panel->GetWorld().LoadScene(name);
}

}  // namespace game::menu
