#pragma once
// The game's window: SDL2 with an OpenGL 3.3 core context, resizable, F11 for fullscreen, vsync.
// It feeds the player's keys and mouse into an InputQueue (the same queue type scenario scripts
// fill) and keeps Screen::Current() in step with its size. Headless runs never make one, and nothing
// else in the engine touches SDL video; SDL and GL headers stay in the .cpp files.
//
// Input rules it keeps:
//  - keys go by the names Input uses ("W", "Up", "Space", "LeftShift", "Return", "F11", "P", ...);
//    key repeats are not new presses; keys held when the window loses focus are let go;
//  - the left button is touch 0 (Began, Moved while held, Ended) and pointer button 0; the right
//    button is pointer button 1 and, while held, a second touch (id 1) at the pointer, so a right
//    drag is a two-finger drag; the middle button is pointer button 2; the wheel scrolls;
//  - positions are reference pixels (1280x720, origin bottom-left) through the UI's letterbox.
// Losing the focus or being minimised sends the game to the background, and getting both back
// brings it out again (BackgroundState); each move is told once to the pause listener.
// It keeps the display awake or lets it sleep as Screen::Current().keepAwake says, from its opening
// and then at every PumpEvents.
#include "platform/core/Math.h"
#include "platform/input/InputEvents.h"
#include "platform/render/Screen.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct WindowOptions {
    std::string title = "Washtown";
    int width = 1280;
    int height = 720;
    bool vsync = true;
};

class Window {
public:
    // Null with ERROR saying why when there is no display to open a window on, or no OpenGL 3.3.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every waiting event (input into QUEUE, resizes, F11, the pause listener's focus
    // changes). False once the player closed it.
    bool PumpEvents(InputQueue& queue);
    // Told true when the window goes to the background and false when it is back; none: nobody.
    void SetOnApplicationPause(std::function<void(bool paused)> listener);
    void Present();
    // The GL version and renderer, the SDL video driver and whether vsync is on, for the log.
    const std::string& About() const;
    // Whether Present waits for the display (the driver took the swap interval); without it the
    // play loop paces the frames itself.
    bool Vsync() const;
    // True once after the window system asked for the picture again (uncovered, resized).
    bool TakeExposed();

    // The size OpenGL draws at (larger than the window's own size on high-dpi screens).
    int DrawableWidth() const;
    int DrawableHeight() const;
    // The display's dots per inch from SDL, or 0 when it does not know (Xvfb).
    float Dpi() const;
    bool Fullscreen() const;
    void SetFullscreen(bool fullscreen);

    // Writes the frame drawn so far (before Present) as a PNG; false with ERROR on failure.
    bool SaveScreenshot(const std::filesystem::path& file, std::string& error) const;

private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// Whether the game is in the background: its window has lost the focus or is minimised. Only a
// move into the background or out of it is news; minimising a window that already lost the focus
// is not a second pause.
class BackgroundState {
public:
    enum class Change { FocusLost, FocusGained, Minimised, Restored };
    // True when CHANGE sends the game to the background, false when it brings it back, nothing
    // when it stays where it was.
    std::optional<bool> Apply(Change change);
    bool InBackground() const { return !focused_ || minimised_; }

private:
    bool focused_ = true;
    bool minimised_ = false;
};

// The name Input uses for the key SDL names SDLNAME ("Left Shift" gives "LeftShift", "Keypad 7"
// gives "Keypad7", "Left Ctrl" gives "LeftControl"); empty for a key SDL has no name for.
std::string InputKeyName(std::string_view sdlName);

// Turns mouse buttons and moves (already in reference pixels) into the touches and pointer events
// described above.
class MouseTouches {
public:
    void Move(InputQueue& queue, Vec2 position);
    // BUTTON: 0 left, 1 right, 2 middle.
    void Button(InputQueue& queue, int button, bool down, Vec2 position);
    // Lifts whatever is held, as when the window loses focus.
    void Release(InputQueue& queue);

private:
    bool held_[3] = {false, false, false};
    Vec2 position_{0, 0};
};

}  // namespace engine
