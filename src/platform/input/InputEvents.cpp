/*
 * Hands queued input over in whole batches: each Take swaps its list for an empty one, so an event
 * is delivered once and in push order.
 */
#include "platform/input/InputEvents.h"

#include <utility>

namespace engine {

std::vector<KeyEvent> InputQueue::TakeKeys() { return std::exchange(keys_, {}); }

std::vector<TouchEvent> InputQueue::TakeTouches() { return std::exchange(touches_, {}); }

std::vector<PointerEvent> InputQueue::TakePointer() { return std::exchange(pointer_, {}); }

void InputQueue::Clear() {
    keys_.clear();
    touches_.clear();
    pointer_.clear();
}

InputQueue& InputQueue::Scripted() {
    static InputQueue queue;
    return queue;
}

}  // namespace engine
