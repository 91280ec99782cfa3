// Plays the real gameplay scene in a window, asks its UI for the level-complete panel and saves
// three screenshots: the reward counting up, the count done, and the achievements panel opened
// over it. The stored mode and level pick the run.
// Usage: render_complete_shot CONTENT DATADIR OUTPREFIX   (writes OUTPREFIX-counting.png, -done.png, -achievements.png)
#include "ui/PanelToggle.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "render/GameWindow.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: render_complete_shot CONTENT DATADIR OUTPREFIX\n");
        return 2;
    }
    const std::filesystem::path contentFolder = argv[1], dataFolder = argv[2];
    const std::string prefix = argv[3];
    auto run = engine::test::GameWindow::Open("render_complete_shot", contentFolder, dataFolder, "gameui");
    if (!run) return 2;
    engine::Window* window = &run->GetWindow();
    std::string error;
    int status = 0;
    engine::World& world = run->GetWorld();
    if (!world.LoadScene("GameplayFinal")) return 2;
    // Frames at 60 a second: the panel is asked for at frame 20; its count starts 3 s later.
    constexpr int kAsk = 20, kCounting = kAsk + 60 * 3 + 40, kDone = kAsk + 60 * 6, kAchievements = kDone + 10,
                  kLast = kAchievements + 20;
    for (int frame = 0; status == 0 && frame <= kLast; ++frame) {
        if (frame == kAsk) {
            if (!game::UIManagerObject::instance) {
                std::fprintf(stderr, "render_complete_shot: the gameplay scene has no UIManagerObject\n");
                return 1;
            }
            game::UIManagerObject::instance->ObjectivePanel->SetActive(false);
            game::UIManagerObject::instance->ShowLevelCompleteAfter(0);
        }
        if (frame == kAchievements) {
            if (engine::GameObject* button = world.Find("CompleteAchievements")) {
                if (auto* toggle = button->GetComponent<game::PanelToggle>()) toggle->Show();
            }
        }
        world.RunFrame(1.0 / 60.0);
        const char* shot = frame == kCounting ? "-counting.png" : frame == kDone ? "-done.png" : frame == kLast ? "-achievements.png" : nullptr;
        if (shot && !window->SaveScreenshot(prefix + shot, error)) {
            std::fprintf(stderr, "render_complete_shot: %s\n", error.c_str());
            status = 1;
        }
        window->Present();
    }
    return status;
}
