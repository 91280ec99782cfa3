// Plays the real gameplay scene in a window and saves a screenshot of the failed panel, reached
// through the UI's own request (as a deadly zone or a missed coin goal would ask for it), since
// nothing in a run without input fails by itself. The stored mode and level pick the run.
// Usage: render_gameui_shot CONTENT DATADIR OUT.png "SECONDS REASON STATEMENT"
#include "ui/UIManagerObject.h"

#include "platform/analytics/Analytics.h"
#include "platform/content/Content.h"
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"
#include "platform/store/Store.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: render_gameui_shot CONTENT DATADIR OUT.png \"SECONDS REASON STATEMENT\"\n");
        return 2;
    }
    const std::filesystem::path contentFolder = argv[1], dataFolder = argv[2];
    std::vector<std::string> errors;
    auto content = engine::content::Content::Load(contentFolder, errors);
    if (!content) {
        for (const std::string& error : errors) std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    engine::Store store(dataFolder / "prefs.sqlite");
    engine::Store::SetCurrent(&store);
    engine::AnalyticsLog analytics(dataFolder / "analytics.jsonl");
    engine::AnalyticsLog::SetCurrent(&analytics);
    std::string error;
    auto window = engine::Window::Open({"gameui", 1280, 720, false}, error);
    if (!window) {
        std::fprintf(stderr, "render_gameui_shot: %s\n", error.c_str());
        return 2;
    }
    int status = 0;
    {
        // The game's own assembly, drawing into the window; its frames are the test's to time.
        engine::Engine engine({.collides = content->GetProject().collides,
                               .window = window.get(),
                               .textures = contentFolder / "assets" / "textures"});
        if (!engine.Error().empty()) {
            std::fprintf(stderr, "render_gameui_shot: %s\n", engine.Error().c_str());
            return 2;
        }
        engine::World& world = engine.GetWorld();
        content->Install(world);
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
    engine::AnalyticsLog::SetCurrent(nullptr);
    engine::Store::SetCurrent(nullptr);
    return status;
}
