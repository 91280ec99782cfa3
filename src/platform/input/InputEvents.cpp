#include "platform/input/InputEvents.h"

#include <utility>

namespace engine {

std::vector<KeyEvent> InputQueue::TakeKeys() { return std::exchange(keys_, {}); }

std::vector<TouchEvent> InputQueue::TakeTouches() { return std::exchange(touches_, {}); }

InputQueue& InputQueue::Scripted() {
    static InputQueue queue;
    return queue;
}

}  // namespace engine
