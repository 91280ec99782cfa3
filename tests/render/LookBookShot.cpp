// Plays a scenario script against the real game in a window (each of its frames drawn), then saves
// the last frame as a PNG: the look-book's pictures (tools/screenshots). With --view the picture is
// taken from a camera of its own at that pose instead of the game's, for views no player camera has.
// Usage: render_lookbook_shot CONTENT DATADIR SCRIPT OUT.png [--view X Y Z PITCH YAW]
#include "platform/content/Script.h"
#include "platform/core/Core.h"
#include "platform/render/Render.h"
#include "render/GameWindow.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    const bool view = argc == 11 && std::string(argv[5]) == "--view";
    if (argc != 5 && !view) {
        std::fprintf(stderr, "usage: render_lookbook_shot CONTENT DATADIR SCRIPT OUT.png [--view X Y Z PITCH YAW]\n");
        return 2;
    }
    const std::filesystem::path contentFolder = argv[1], dataFolder = argv[2], scriptFile = argv[3], out = argv[4];
    std::ifstream file(scriptFile);
    if (!file) {
        std::fprintf(stderr, "render_lookbook_shot: cannot read %s\n", scriptFile.string().c_str());
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();

    auto run = engine::test::GameWindow::Open("render_lookbook_shot", contentFolder, dataFolder, "look-book");
    if (!run) return 2;
    engine::World& world = run->GetWorld();
    const int status = engine::script::Run(text.str(), scriptFile.string(), world, std::cout);
    if (status != 0) return status;
    if (view) {
        // The highest depth wins, so the game's own cameras stay as they are behind this one.
        engine::GameObject& eye = world.CreateObject("LookBookCamera");
        eye.GetTransform().SetPosition({float(std::atof(argv[6])), float(std::atof(argv[7])), float(std::atof(argv[8]))});
        eye.GetTransform().SetEulerAngles({float(std::atof(argv[9])), float(std::atof(argv[10])), 0.0f});
        engine::Camera& camera = eye.AddComponent<engine::Camera>();
        camera.depth = 1000;
        camera.nearClip = 2.0f;  // a view from far above: the depth buffer's precision goes to the distance
        camera.farClip = 1200.0f;
    }
    // Two frames: the first builds what a new camera or a change the script made needs, the second is saved.
    world.RunFrame(1.0 / 60.0);
    world.RunFrame(1.0 / 60.0);
    std::string error;
    if (!run->GetWindow().SaveScreenshot(out, error)) {
        std::fprintf(stderr, "render_lookbook_shot: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
