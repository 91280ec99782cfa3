/*
 * Opens an SDL window with its GL context and turns SDL's events into input events, screen size
 * updates and pause notices. Open does the setup and hands back a finished Window or null with a
 * message; after that the caller pumps events, draws and presents. SDL handles and flags live in
 * Impl, whose destructor undoes the setup. PumpEvents sends the mouse through MouseTouches, focus
 * and minimising through BackgroundState and key names through InputKeyName, none of which call
 * SDL themselves. The GL context has to be current for drawing, Present and SaveScreenshot.
 */
#include "platform/render/Window.h"

#include "platform/core/Log.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <set>
#include <utility>
#include <vector>

namespace engine {

// Also the cleanup for a failed Open: once it exists, an early return destroys whatever was made
// so far, and handles not yet made are still null.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    MouseTouches mouse;
    std::set<std::string> heldKeys;  // to let go of on focus loss
    std::string about;
    bool vsync = false;
    // Set by PumpEvents and cleared by TakeExposed, so several exposures between two looks count
    // as one.
    bool exposed = false;
    BackgroundState background;
    std::function<void(bool)> onPause;
    std::optional<bool> keptAwake;  // what the display was last told; none: not yet

    // The display sleeps on the player's idle time, and driving or watching a wash programme
    // can leave the keys alone for minutes.
    void ApplyKeepAwake() {
        const bool awake = Screen::Current().keepAwake;
        // An empty optional equals neither true nor false, so the first call always reaches SDL
        // and later ones only on a change.
        if (keptAwake == awake) return;
        awake ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
        keptAwake = awake;
    }

    // The state moves on even without a listener, so one set later hears of the next change, not
    // of the present state. In the condition, paused asks whether there is news, not whether the
    // game is paused.
    void Tell(BackgroundState::Change change) {
        if (const std::optional<bool> paused = background.Apply(change); paused && onPause) onPause(*paused);
    }

    // The context goes before the window it draws to, and the video subsystem last, balancing the
    // init in Open.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // Mouse events come in window units, so the letterbox is fitted to the window size. With the
    // drawable size, a 1280x720 window drawn at 2560x1440 would get pointer positions on the wrong
    // spot.
    Vec2 ToReference(int x, int y) const {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        return Letterbox::Fit(float(width), float(height)).ToReference(Vec2(float(x), float(y)));
    }

    // Takes the drawable size, unlike ToReference, because this is the size GL draws at.
    void UpdateScreen() const {
        int width = 0, height = 0;
        SDL_GL_GetDrawableSize(window, &width, &height);
        Screen::Current().Resize(width, height);
    }
};

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    // With no Wayland display to talk to, trying Wayland only prints its own complaint to stderr.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // Has to come before the init, which picks the driver. A driver named in the environment is
    // left alone, and an empty WAYLAND_DISPLAY counts as none.
    if (!std::getenv("SDL_VIDEODRIVER") && !(wayland && *wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display to open a window on (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    // Without a display SDL falls back to drawing off screen, where the player would see nothing;
    // that is only wanted when asked for by name (SDL_VIDEODRIVER=offscreen).
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // There is no Impl yet whose destructor would balance the init, so it is done by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display to open a window on (SDL found only its " + driver + " driver)";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // SDL reads these when it creates the window and the context, so they must be set before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    impl->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                    options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!impl->window) {
        error = std::string("cannot open a window (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    if (!impl->context) {
        error = std::string("no OpenGL 3.3 core context (SDL: ") + SDL_GetError() + ")";
        return nullptr;
    }
    // epoxy gives major * 10 + minor, so 33 is 3.3. It asks the current context, which
    // SDL_GL_CreateContext has just made current.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the driver offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // Not every driver can wait for the vertical blank; the game runs either way.
    const bool vsync = SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) == 0 && options.vsync;
    // False both when vsync was not wanted and when the driver refused it, which is what a caller
    // that paces frames needs to know.
    impl->vsync = vsync;
    impl->about = std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", SDL video driver " + driver +
                  (vsync ? ", vsync" : ", no vsync");
    // Fills in the size and the sleep setting before the window is handed out, so nobody has to
    // wait for a first event.
    impl->UpdateScreen();
    impl->ApplyKeepAwake();
    // The constructor is private, which std::make_unique could not call.
    std::unique_ptr<Window> window(new Window(std::move(impl)));
    Screen::Current().dpi = window->Dpi();
    return window;
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Window::~Window() = default;

// Drains SDL's queue in one go. A quit only clears the result; events waiting behind it are still
// handled.
bool Window::PumpEvents(InputQueue& queue) {
    bool open = true;
    impl_->ApplyKeepAwake();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, while
                // RESIZED leaves out the latter.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) impl_->UpdateScreen();
                if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    impl_->exposed = true;
                }
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The key and button releases are queued before the pause listener is
                        // told, so they are already waiting when it runs. Without them a key let
                        // go outside the window could stay down for the game.
                        for (const std::string& key : impl_->heldKeys) queue.Push(KeyEvent{key, false});
                        impl_->heldKeys.clear();
                        impl_->mouse.Release(queue);
                        impl_->Tell(BackgroundState::Change::FocusLost);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED: impl_->Tell(BackgroundState::Change::FocusGained); break;
                    case SDL_WINDOWEVENT_MINIMIZED: impl_->Tell(BackgroundState::Change::Minimised); break;
                    case SDL_WINDOWEVENT_RESTORED: impl_->Tell(BackgroundState::Change::Restored); break;
                    default: break;
                }
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                if (event.key.repeat) break;
                // The scancode names the physical key, so "W" stays in the same place whatever the
                // keyboard layout.
                const std::string name = InputKeyName(SDL_GetScancodeName(event.key.keysym.scancode));
                if (name.empty()) break;
                const bool down = event.type == SDL_KEYDOWN;
                // Toggles on the press only, and F11 still goes into the queue like other keys.
                if (down && name == "F11") SetFullscreen(!Fullscreen());
                // insert and erase return different types; the casts to void give both branches
                // one type.
                down ? void(impl_->heldKeys.insert(name)) : void(impl_->heldKeys.erase(name));
                queue.Push(KeyEvent{name, down});
                break;
            }
            case SDL_MOUSEMOTION: impl_->mouse.Move(queue, impl_->ToReference(event.motion.x, event.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL counts left 1, middle 2, right 3; here they become 0, 2 and 1. Further
                // buttons give -1 and are ignored.
                const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                                   : event.button.button == SDL_BUTTON_RIGHT ? 1
                                   : event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                              : -1;
                if (button < 0) break;
                impl_->mouse.Button(queue, button, event.type == SDL_MOUSEBUTTONDOWN,
                                    impl_->ToReference(event.button.x, event.button.y));
                break;
            }
            case SDL_MOUSEWHEEL: {
                // SDL marks reversed ("natural") scrolling as flipped; turning the sign back gives
                // the same values either way.
                const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                queue.Push(ScrollEvent{Vec2(float(event.wheel.x), float(event.wheel.y)) * flip});
                break;
            }
            default: break;
        }
    }
    return open;
}

void Window::SetOnApplicationPause(std::function<void(bool)> listener) { impl_->onPause = std::move(listener); }

const std::string& Window::About() const { return impl_->about; }

bool Window::Vsync() const { return impl_->vsync; }

bool Window::TakeExposed() { return std::exchange(impl_->exposed, false); }

// Reports only a change of the combined state. Losing focus gives true, minimising then gives
// nothing, restoring without focus gives nothing, and regaining focus gives false.
std::optional<bool> BackgroundState::Apply(Change change) {
    const bool before = InBackground();
    switch (change) {
        case Change::FocusLost: focused_ = false; break;
        case Change::FocusGained: focused_ = true; break;
        case Change::Minimised: minimised_ = true; break;
        case Change::Restored: minimised_ = false; break;
    }
    if (InBackground() == before) return std::nullopt;
    return InBackground();
}

// The back buffer's content is undefined after the swap, which is why SaveScreenshot belongs
// before it.
void Window::Present() { SDL_GL_SwapWindow(impl_->window); }

int Window::DrawableWidth() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    return width;
}

int Window::DrawableHeight() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(impl_->window, &width, &height);
    return height;
}

// The comparison is written as !(diagonal > 10) so that NaN is refused along with zero and tiny
// figures.
float Window::Dpi() const {
    float diagonal = 0;
    const int display = SDL_GetWindowDisplayIndex(impl_->window);
    // X servers without a physical size (Xvfb) answer nonsense or nothing: that is no figure at
    // all (0), and whoever scales by it falls back to its own.
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 10)) return 0;
    return diagonal;
}

// The desktop flag contains SDL's plain fullscreen bit, so this is true for either kind of
// fullscreen.
bool Window::Fullscreen() const { return (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void Window::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(impl_->window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning("[render] fullscreen: ", SDL_GetError());
    }
    // Done at once instead of waiting for the size event; after a failure it just reads the
    // current size again.
    impl_->UpdateScreen();
}

bool Window::SaveScreenshot(const std::filesystem::path& file, std::string& error) const {
    const int width = DrawableWidth(), height = DrawableHeight();
    if (width <= 0 || height <= 0) {
        error = "the window has no size";
        return false;
    }
    const std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> pixels(row * std::size_t(height));
    // Rows must be packed tightly: with an alignment of 8, a width of 3 would pad 12 bytes to 16
    // and run past the buffer. This setting and the read buffer stay changed afterwards.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // Needs the window's own framebuffer bound for reading, since GL_BACK is no valid source in a
    // framebuffer object.
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL reads bottom row first; PNG wants the top row first.
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < height; ++y) {
        std::memcpy(&flipped[std::size_t(y) * row], &pixels[std::size_t(height - 1 - y) * row], row);
    }
    // The window's alpha means nothing on screen; the picture is opaque.
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // Cleared so that the message below cannot quote an error left by an earlier call.
    errno = 0;
    if (!stbi_write_png(file.string().c_str(), width, height, 4, flipped.data(), int(row))) {
        error = "cannot write " + file.string() + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

std::string InputKeyName(std::string_view sdlName) {
    std::string name;
    for (char c : sdlName) {
        if (c != ' ') name += c;
    }
    // Runs after the spaces are gone, since the prefixes are spelled without them; rfind at
    // position 0 tests only the start of the name.
    if (name.rfind("LeftCtrl", 0) == 0 || name.rfind("RightCtrl", 0) == 0) name.replace(name.find("Ctrl"), 4, "Control");
    return name;
}

// Held touches both follow the one pointer, so a right drag with the left button down moves
// touches 0 and 1 to the same point.
void MouseTouches::Move(InputQueue& queue, Vec2 position) {
    position_ = position;
    queue.Push(PointerMoveEvent{position});
    if (held_[0]) queue.Push(TouchEvent{0, position, TouchPhase::Moved});
    if (held_[1]) queue.Push(TouchEvent{1, position, TouchPhase::Moved});
}

void MouseTouches::Button(InputQueue& queue, int button, bool down, Vec2 position) {
    // A button already in the wanted state does nothing, so there is no second Began and no Ended
    // without a Began.
    if (button < 0 || button > 2 || held_[button] == down) return;
    // Must come before held_ changes: a press then moves the pointer without a Moved for a touch
    // not yet begun, and a release moves its touch before ending it.
    if (position != position_) Move(queue, position);
    held_[button] = down;
    queue.Push(PointerButtonEvent{button, down});
    if (button <= 1) queue.Push(TouchEvent{button, position, down ? TouchPhase::Began : TouchPhase::Ended});
}

void MouseTouches::Release(InputQueue& queue) {
    // Uses the last known position, so no move is sent, and buttons that are not held fall out in
    // Button.
    for (int button = 0; button < 3; ++button) Button(queue, button, false, position_);
}

}  // namespace engine
