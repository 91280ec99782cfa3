// Plays the real gameplay scene in a window, puts the player's vehicle on a station's spot, as a
// player who drives there would, and saves screenshots of the station's programme at the times
// asked for, counted from the vehicle's arrival. The stored mode and vehicle pick the run.
// Usage: render_station_shot CONTENT DATADIR wash|paint SECONDS OUT.png [SECONDS OUT.png ...]
#include "level/LevelManger.h"
#include "stations/PaintShopScripit.h"
#include "stations/WashStoreHandler.h"
#include "ui/UIManagerObject.h"

#include "platform/core/Core.h"
#include "render/GameWindow.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

const engine::Component* FindStation(engine::World& world, const std::string& kind) {
    if (kind == "wash") return world.FindObjectOfType<game::WashStoreHandler>();
    if (kind == "paint") return world.FindObjectOfType<game::PaintShopScripit>();
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: render_station_shot CONTENT DATADIR wash|paint SECONDS OUT.png [SECONDS OUT.png ...]\n");
        return 2;
    }
    const std::filesystem::path contentFolder = argv[1], dataFolder = argv[2];
    const std::string kind = argv[3];
    std::vector<std::pair<int, std::string>> shots;  // frame after arrival, file
    for (int i = 4; i + 1 < argc; i += 2) shots.emplace_back(int(std::lround(std::atof(argv[i]) * 60)), argv[i + 1]);

    auto run = engine::test::GameWindow::Open("render_station_shot", contentFolder, dataFolder, "station");
    if (!run) return 2;
    engine::Window* window = &run->GetWindow();
    std::string error;
    int status = 0;
    {
        engine::World& world = run->GetWorld();
        if (!world.LoadScene("GameplayFinal")) status = 2;
        constexpr int kArrival = 10;
        int last = 0;
        for (const auto& shot : shots) last = std::max(last, shot.first);
        for (int frame = 0; status == 0 && frame <= kArrival + last; ++frame) {
            if (frame == kArrival) {
                const engine::Component* station = FindStation(world, kind);
                game::LevelManger* driver = game::LevelManger::instance;
                if (!station || !driver || driver->selectPlayer.empty() || !driver->selectPlayer[0]) {
                    std::fprintf(stderr, "render_station_shot: no %s station or no player vehicle in the scene\n", kind.c_str());
                    status = 1;
                    break;
                }
                // The briefing is the first thing a run shows; a player reads it and starts.
                if (game::UIManagerObject::instance) game::UIManagerObject::instance->DisableObjectivePanel();
                engine::Transform& vehicle = driver->selectPlayer[0]->GetTransform();
                engine::Vec3 spot = station->GetTransform().Position();
                spot.y = 0.6f;
                vehicle.SetPosition(spot);
                vehicle.SetRotation(station->GetTransform().Rotation());
            }
            world.RunFrame(1.0 / 60.0);
            for (const auto& shot : shots) {
                if (frame != kArrival + shot.first) continue;
                if (!window->SaveScreenshot(shot.second, error)) {
                    std::fprintf(stderr, "render_station_shot: %s\n", error.c_str());
                    status = 1;
                }
            }
            window->Present();
        }
    }
    return status;
}
