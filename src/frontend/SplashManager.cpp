/*
 * Takes the player from the splash to the menu with two routines. Splash waits three seconds and
 * then starts LoadMenu, which LoadButton can also start directly. LoadMenu holds the new scene
 * back while it writes the percentage, checking the load once a frame until it is done.
 */
#include "frontend/SplashManager.h"

#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/ui/Widgets.h"
#include "progress/PrefsManager.h"

#include <cmath>
#include <string>

namespace game {
namespace {

constexpr int kMenuBuildIndex = 1;

}  // namespace

void SplashManager::Describe(engine::Schema<SplashManager>& s) {
    s.Field("deletePrefs", &SplashManager::deletePrefs)
        .Field("m_Text", &SplashManager::m_Text)
        .Field("loadingValue", &SplashManager::loadingValue)
        .Method("LoadButton", &SplashManager::LoadButton);
}

void SplashManager::Start() { StartRoutine(Splash()); }

void SplashManager::LoadButton() { StartRoutine(LoadMenu()); }

engine::Routine SplashManager::Splash() {
    // Wiped before the menu load is started from here.
    if (deletePrefs) PrefsManager::DeleteAll();
    co_await engine::WaitSeconds{3};
    StartRoutine(LoadMenu());
}

engine::Routine SplashManager::LoadMenu() {
    co_await engine::WaitNextFrame{};
    const std::shared_ptr<engine::World::AsyncLoad> load = GetWorld().LoadSceneAsync(kMenuBuildIndex);
    // With no load to follow, the splash stays on screen.
    if (!load) {
        engine::Log::Error("[splash] the menu (build index ", kMenuBuildIndex, ") cannot be loaded");
        co_return;
    }
    load->allowSceneActivation = false;
    engine::Log::Info("Pro :", load->Progress());
    while (!load->IsDone()) {
        if (engine::Text* text = m_Text.Get()) {
            text->text = "Loading " + std::to_string(std::lround(load->Progress() * 100)) + "%";
        }
        // Tested after the text is written: at 0.9 the label reads 90% and the scene is then let
        // in.
        if (load->Progress() >= 0.9f) load->allowSceneActivation = true;
        co_await engine::WaitNextFrame{};
    }
}

}  // namespace game

ENGINE_REGISTER(game::SplashManager)
