#pragma once
// Input waiting for the input package: scenario scripts (and, later, the window) push key, touch and
// pointer events here, and the input package takes everything queued at the start of each frame, as
// if the events had come from the device in that frame. Events keep the order they were pushed in.
// Positions are pixels in the 1280x720 reference screen with the origin at the bottom left, so the
// window turns its own top-left coordinates round before pushing. Main thread only.
#include "platform/core/Math.h"

#include <string>
#include <variant>
#include <vector>

namespace engine {

struct KeyEvent {
    std::string key;  // "W", "Up", "P", "Space", ...
    bool down = true;
};

// Stationary is never pushed (a queued one is ignored): it is what a touch that did not move
// reads as in a frame.
enum class TouchPhase { Began, Moved, Ended, Stationary };

struct TouchEvent {
    int id = 0;
    Vec2 position{0, 0};  // pixels in the 1280x720 reference screen, origin bottom left
    TouchPhase phase = TouchPhase::Began;
};

struct PointerMoveEvent {
    Vec2 position{0, 0};
};

struct PointerButtonEvent {
    int button = 0;  // 0 primary, 1 secondary, 2 middle
    bool down = true;
};

struct ScrollEvent {
    Vec2 delta{0, 0};  // wheel notches; +y away from the user
};

using PointerEvent = std::variant<PointerMoveEvent, PointerButtonEvent, ScrollEvent>;

class InputQueue {
public:
    void Push(KeyEvent event) { keys_.push_back(std::move(event)); }
    void Push(TouchEvent event) { touches_.push_back(event); }
    void Push(PointerMoveEvent event) { pointer_.emplace_back(event); }
    void Push(PointerButtonEvent event) { pointer_.emplace_back(event); }
    void Push(ScrollEvent event) { pointer_.emplace_back(event); }
    // Everything queued so far, oldest first; the queue is empty afterwards.
    std::vector<KeyEvent> TakeKeys();
    std::vector<TouchEvent> TakeTouches();
    std::vector<PointerEvent> TakePointer();
    void Clear();

    // The queue scenario scripts fill.
    static InputQueue& Scripted();

private:
    std::vector<KeyEvent> keys_;
    std::vector<TouchEvent> touches_;
    std::vector<PointerEvent> pointer_;
};

}  // namespace engine
