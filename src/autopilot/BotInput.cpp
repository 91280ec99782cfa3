#include "autopilot/BotInput.h"

#include "platform/input/InputEvents.h"

namespace autopilot {

void BotInput::BeginFrame() {
    ++frames_;
    for (const std::string& key : unsticking_) {
        if (!Held(key)) queue_.Push(engine::KeyEvent{key, false});
    }
    unsticking_.clear();
    if (tapUp_) {
        TouchUp(kTapFinger);
        tapUp_ = false;
    }
}

void BotInput::Hold(std::string_view key, bool held) {
    auto found = keys_.find(key);
    if (found == keys_.end()) found = keys_.emplace(std::string(key), Key{}).first;
    Key& state = found->second;
    if (state.held == held) {
        // A key held on is pressed again now and then (up and down in one frame, so it never reads
        // as let go): what reads presses rather than held keys, such as the driving buttons' mapper,
        // may have been reset under it (a vehicle handed back by a station starts with its buttons
        // up). Only a key held on in this very frame, never one let go in it.
        if (held && frames_ - state.pushed >= kRepressFrames) {
            queue_.Push(engine::KeyEvent{found->first, false});
            queue_.Push(engine::KeyEvent{found->first, true});
            state.pushed = frames_;
        }
        return;
    }
    state.held = held;
    state.pushed = frames_;
    queue_.Push(engine::KeyEvent{found->first, held});
    if (held) ++keyPresses_;
}

void BotInput::Unstick(std::initializer_list<std::string_view> keys) {
    for (const std::string_view key : keys) {
        if (Held(key)) continue;
        queue_.Push(engine::KeyEvent{std::string(key), true});
        unsticking_.emplace_back(key);
    }
}

bool BotInput::Held(std::string_view key) const {
    const auto found = keys_.find(key);
    return found != keys_.end() && found->second.held;
}

void BotInput::ReleaseKeys() {
    for (auto& [key, state] : keys_) {
        if (!state.held) continue;
        state.held = false;
        state.pushed = frames_;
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
    if (tapUp_ || frames_ - lastTap_ <= kTapSettleFrames) return false;
    TouchDown(kTapFinger, at);
    tapUp_ = true;
    lastTap_ = frames_;
    ++taps_;
    return true;
}

void BotInput::LetGo() {
    ReleaseKeys();
    while (!fingers_.empty()) TouchUp(fingers_.begin()->first);
    tapUp_ = false;
}

}  // namespace autopilot
