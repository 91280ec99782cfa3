// The window's focus and minimise events reach running behaviours as OnApplicationPause, once
// each way, through the engine assembly. The events are pushed into SDL's own queue, as the
// window system would post them. Usage: render_window_pause
#include "platform/core/Core.h"
#include "platform/engine/Engine.h"
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gHeard;

class PauseListener final : public engine::Behaviour {
public:
    void OnApplicationPause(bool paused) override { gHeard.push_back(paused ? "paused" : "resumed"); }
};

void Post(Uint8 windowEvent) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = windowEvent;
    SDL_PushEvent(&event);
}

}  // namespace

int main() {
    std::string error;
    auto window = engine::Window::Open({"pause", 320, 180, false}, error);
    if (!window) {
        std::fprintf(stderr, "render_window_pause: %s\n", error.c_str());
        return 2;
    }
    engine::Engine engine({.physics = false, .audio = false, .window = window.get()});
    engine::World& world = engine.GetWorld();
    world.CreateObject("listener").AddComponent<PauseListener>();
    auto frame = [&] {
        window->PumpEvents(engine.Queue());
        world.RunFrame(1.0 / 60);
    };
    frame();
    gHeard.clear();  // whatever the window system said on opening

    const struct Step {
        Uint8 event;
        const char* expect;  // what the listener has heard in all after this step
    } steps[] = {
        {SDL_WINDOWEVENT_FOCUS_LOST, "paused"},
        {SDL_WINDOWEVENT_MINIMIZED, "paused"},
        {SDL_WINDOWEVENT_RESTORED, "paused"},
        {SDL_WINDOWEVENT_FOCUS_GAINED, "paused resumed"},
        {SDL_WINDOWEVENT_MINIMIZED, "paused resumed paused"},
        {SDL_WINDOWEVENT_RESTORED, "paused resumed paused resumed"},
    };
    int status = 0;
    for (const Step& step : steps) {
        Post(step.event);
        frame();
        std::string heard;
        for (const std::string& word : gHeard) heard += (heard.empty() ? "" : " ") + word;
        if (heard != step.expect) {
            std::fprintf(stderr, "FAIL after window event %d: heard \"%s\", expected \"%s\"\n", step.event, heard.c_str(),
                         step.expect);
            status = 1;
        }
    }
    if (status == 0) std::printf("render_window_pause: passed\n");
    return status;
}
