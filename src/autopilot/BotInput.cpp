#include "autopilot/BotInput.h"

#include "platform/input/InputEvents.h"

namespace autopilot {

void BotInput::BeginFrame() {
    // A held key is pressed again now and then (up and down in one frame, so it never reads as let
    // go): what reads presses rather than held keys, such as the driving buttons' mapper, may have
    // been reset under it (a vehicle handed back by a station starts with its buttons up).
    if (++frames_ % kRepressFrames == 0) {
        for (const auto& [key, held] : keys_) {
            if (!held) continue;
            queue_.Push(engine::KeyEvent{key, false});
            queue_.Push(engine::KeyEvent{key, true});
        }
    }
    if (tapUp_) {
        TouchUp(kTapFinger);
        tapUp_ = false;
    }
}

void BotInput::Hold(std::string_view key, bool held) {
    auto found = keys_.find(key);
    const bool was = found != keys_.end() && found->second;
    if (was == held) return;
    if (found == keys_.end()) found = keys_.emplace(std::string(key), false).first;
    found->second = held;
    queue_.Push(engine::KeyEvent{std::string(key), held});
    if (held) ++keyPresses_;
}

bool BotInput::Held(std::string_view key) const {
    const auto found = keys_.find(key);
    return found != keys_.end() && found->second;
}

void BotInput::ReleaseKeys() {
    for (auto& [key, held] : keys_) {
        if (!held) continue;
        held = false;
        queue_.Push(engine::KeyEvent{key, false});
    }
}

void BotInput::TouchDown(int finger, engine::Vec2 at) {
    if (fingers_.count(finger)) TouchUp(finger);
    fingers_[finger] = at;
    queue_.Push(engine::TouchEvent{finger, at, engine::TouchPhase::Began});
}

void BotInput::TouchMove(int finger, engine::Vec2 to) {
    const auto found = fingers_.find(finger);
    if (found == fingers_.end() || found->second == to) return;
    found->second = to;
    queue_.Push(engine::TouchEvent{finger, to, engine::TouchPhase::Moved});
}

void BotInput::TouchUp(int finger) {
    const auto found = fingers_.find(finger);
    if (found == fingers_.end()) return;
    queue_.Push(engine::TouchEvent{finger, found->second, engine::TouchPhase::Ended});
    fingers_.erase(found);
}

bool BotInput::Tap(engine::Vec2 at) {
    if (tapUp_) return false;
    TouchDown(kTapFinger, at);
    tapUp_ = true;
    ++taps_;
    return true;
}

void BotInput::LetGo() {
    ReleaseKeys();
    while (!fingers_.empty()) TouchUp(fingers_.begin()->first);
    tapUp_ = false;
}

}  // namespace autopilot
