// Plays the real gameplay scene in a window and saves a screenshot of the failed panel, reached
// through the UI's own request (as a deadly zone or a missed coin goal would ask for it), since
// nothing in a run without input fails by itself. The stored mode and level pick the run.
// Usage: render_gameui_shot CONTENT DATADIR OUT.png "SECONDS REASON STATEMENT"
#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "render/GameWindow.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: render_gameui_shot CONTENT DATADIR OUT.png \"SECONDS REASON STATEMENT\"\n");
        return 2;
    }
    const std::filesystem::path contentFolder = argv[1], dataFolder = argv[2];
    auto run = engine::test::GameWindow::Open("render_gameui_shot", contentFolder, dataFolder, "gameui");
    if (!run) return 2;
    engine::Window* window = &run->GetWindow();
    std::string error;
    int status = 0;
    {
        engine::World& world = run->GetWorld();
        if (!world.LoadScene("GameplayFinal")) status = 2;
        for (int frame = 0; status == 0 && frame < 150; ++frame) {
            if (frame == 20) {
                if (!game::UIManagerObject::instance) {
                    std::fprintf(stderr, "render_gameui_shot: the gameplay scene has no UIManagerObject\n");
                    status = 1;
                    break;
                }
                game::UIManagerObject::instance->RequestLevelFail(argv[4]);
            }
            world.RunFrame(1.0 / 60.0);
            if (frame == 149 && !window->SaveScreenshot(argv[3], error)) {
                std::fprintf(stderr, "render_gameui_shot: %s\n", error.c_str());
                status = 1;
            }
            window->Present();
        }
    }
    return status;
}
