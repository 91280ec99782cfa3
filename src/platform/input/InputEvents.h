#pragma once
// Scripted input waiting for the input package: scenario scripts push key and touch events here,
// and the input package takes everything queued at the start of each frame, as if the events had
// come from the device in that frame. Events keep the order they were pushed in. Main thread only.
#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {

struct KeyEvent {
    std::string key;  // "W", "Up", "P", "Space", ...
    bool down = true;
};

enum class TouchPhase { Began, Moved, Ended };

struct TouchEvent {
    int id = 0;
    Vec2 position{0, 0};  // pixels in the 1280x720 reference screen
    TouchPhase phase = TouchPhase::Began;
};

class InputQueue {
public:
    void Push(KeyEvent event) { keys_.push_back(std::move(event)); }
    void Push(TouchEvent event) { touches_.push_back(event); }
    // Everything queued so far, oldest first; the queue is empty afterwards.
    std::vector<KeyEvent> TakeKeys();
    std::vector<TouchEvent> TakeTouches();

    // The queue scenario scripts fill.
    static InputQueue& Scripted();

private:
    std::vector<KeyEvent> keys_;
    std::vector<TouchEvent> touches_;
};

}  // namespace engine
