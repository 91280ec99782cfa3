// Plays the menu scene in a window and saves a screenshot of each of its screens, reached through
// the operations their buttons call: the main menu, the settings, the daily reward, the coin store,
// the garage on a locked vehicle, and the scenario levels' grid. The stored progress picks what they show.
// Usage: render_menu_shot CONTENT DATADIR OUTPREFIX
//   (writes OUTPREFIX-menu.png, -settings.png, -daily.png, -store.png, -garage.png, -levels.png)
#include "frontend/DogSelectionManager.h"
#include "frontend/MainMenuManager.h"
#include "ui/PanelToggle.h"

#include "platform/core/Core.h"
#include "render/GameWindow.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_menu_shot CONTENT DATADIR OUTPREFIX\n");
        return 2;
    }
    const std::string prefix = argv[3];
    auto run = engine::test::GameWindow::Open("render_menu_shot", argv[1], argv[2], "menu");
    if (!run) return 2;
    engine::World& world = run->GetWorld();
    if (!world.LoadScene("MenuScene")) return 2;
    auto menu = [] { return game::MainMenuManager::instance; };
    auto garage = [] { return game::DogSelectionManager::instance; };
    auto hide = [&world](const char* name) {
        if (engine::GameObject* object = world.Find(name)) object->SetActive(false);
    };
    struct Step {
        const char* shot;
        std::function<void()> before;
    };
    const std::vector<Step> steps = {
        {"-menu.png", [&] { hide("DailyReward"); }},
        {"-settings.png", [&] { menu()->ShowSettingsPanel(); }},
        {"-daily.png", [&] { menu()->BackfromSettingPannel(); engine::SetActive(menu()->dailyreward, true); }},
        {"-store.png", [&] {
             hide("DailyReward");
             if (engine::GameObject* entry = world.Find("StoreEntry")) {
                 if (auto* toggle = entry->GetComponent<game::PanelToggle>()) toggle->Show();
             }
         }},
        {"-garage.png", [&] {
             hide("CoinStore");
             menu()->ChallangeMode(0);
             garage()->OnNextPressed();
         }},
        {"-levels.png", [&] {
             garage()->OnBackPressed();
             garage()->Ps_PlayEvent();
         }},
    };
    std::string error;
    for (int frame = 0; frame < 40; ++frame) world.RunFrame(1.0 / 60.0);
    if (!menu() || !garage()) {
        std::fprintf(stderr, "render_menu_shot: the menu scene has no MainMenuManager or DogSelectionManager\n");
        return 1;
    }
    for (const Step& step : steps) {
        step.before();
        // Long enough for the garage's bars to grow and the showroom to turn a little.
        for (int frame = 0; frame < 100; ++frame) world.RunFrame(1.0 / 60.0);
        if (!run->GetWindow().SaveScreenshot(prefix + step.shot, error)) {
            std::fprintf(stderr, "render_menu_shot: %s\n", error.c_str());
            return 1;
        }
    }
    return 0;
}
