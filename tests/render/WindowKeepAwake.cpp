// The window keeps the display awake from its opening, lets it sleep when told to and keeps it
// awake again when told so, each within one event pump. SDL is asked what it now does.
// Usage: render_window_keepawake
#include "platform/input/InputEvents.h"
#include "platform/render/Screen.h"
#include "platform/render/Window.h"

#include <SDL2/SDL.h>

#include <cstdio>
#include <string>

namespace {

int failures = 0;

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "FAIL %s\n", what);
        ++failures;
    }
}

}  // namespace

int main() {
    // SDL's own default would keep the display awake too; the hint makes the window's call count.
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    std::string error;
    auto window = engine::Window::Open({"keepawake", 320, 180, false}, error);
    if (!window) {
        std::fprintf(stderr, "render_window_keepawake: %s\n", error.c_str());
        return 2;
    }
    engine::InputQueue queue;
    Check(!SDL_IsScreenSaverEnabled(), "the display sleeps from the window's opening");
    engine::Screen::Current().KeepAwake(false);
    window->PumpEvents(queue);
    Check(SDL_IsScreenSaverEnabled(), "KeepAwake(false) does not let the display sleep");
    engine::Screen::Current().KeepAwake(true);
    window->PumpEvents(queue);
    Check(!SDL_IsScreenSaverEnabled(), "KeepAwake(true) does not keep the display awake again");
    return failures == 0 ? 0 : 1;
}
