/*
 * Turns the events queued since the last sample into a state that holds still for the whole frame.
 * Sample takes keys, touches and pointer in turn; each step first clears the marks that last one
 * frame, then applies the new events in order, and the getters only read the result. Keys and
 * buttons may go down and up within one sample, while a touch shows one stage a frame and carries
 * the rest of its events over to the next.
 */
#include "platform/input/Input.h"

#include "platform/core/Assert.h"

#include <cctype>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine {
namespace {

// Scripts and the window spell key names their own way ("space", "Space"); one spelling is kept.
std::string KeyName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return folded;
}

bool Contains(const std::set<std::string, std::less<>>& keys, std::string_view name) {
    // The key sets hold folded names only, so the name asked for is folded too.
    return keys.contains(KeyName(name));
}

// A touch that began this frame keeps Began: where it went meanwhile is its position, not a move.
void MoveTo(Touch& touch, Vec2 position) {
    if (touch.phase != TouchPhase::Began) {
        // Several moves in one frame add up: from (0,0) to (3,0) and then (5,0) gives a delta of
        // (5,0).
        touch.deltaPosition += position - touch.position;
        if (position != touch.position) touch.phase = TouchPhase::Moved;
    }
    touch.position = position;
}

}  // namespace

Input::Input(InputQueue& queue) : queue_(queue) {}

Input::~Input() {
    // Another input may have become current since; that one stays.
    if (current_ == this) current_ = nullptr;
}

void Input::Sample() {
    TakeKeys();
    TakeTouches();
    TakePointer();
}

void Input::TakeKeys() {
    down_.clear();
    up_.clear();
    for (const KeyEvent& event : queue_.TakeKeys()) {
        std::string name = KeyName(event.key);
        if (event.down) {
            // A repeated down for a held key inserts nothing and so is no new press. A key pressed
            // and released within one sample ends up in both down_ and up_ but not in held_.
            if (held_.insert(name).second) down_.insert(std::move(name));
        } else if (held_.erase(name) > 0) {
            up_.insert(std::move(name));
        }
    }
}

void Input::TakeTouches() {
    // An ended touch has been readable for one frame by now. Removing it before the events are
    // applied lets its id begin again.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& touch : touches_) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vec2(0, 0);
    }
    // Carried events are older than the queued ones, so they go first.
    std::vector<TouchEvent> events = std::exchange(carried_, {});
    std::vector<TouchEvent> queued = queue_.TakeTouches();
    events.insert(events.end(), queued.begin(), queued.end());

    // Once one event of a touch has to wait for the next frame, the later ones wait behind it so
    // that they still arrive in order.
    std::set<int> waiting;
    auto wait = [&](const TouchEvent& event) {
        waiting.insert(event.id);
        carried_.push_back(event);
    };
    for (const TouchEvent& event : events) {
        // Two quick taps with one id, all queued at once, take four frames: Began, Ended, Began,
        // Ended. Each frame applies one event and carries the others.
        if (waiting.contains(event.id)) {
            carried_.push_back(event);
            continue;
        }
        // Looked up afresh for each event, since adding a touch may move the others in memory.
        Touch* touch = FindTouch(event.id);
        switch (event.phase) {
            case TouchPhase::Began:
                if (!touch) {
                    touches_.push_back({event.id, event.position, Vec2(0, 0), TouchPhase::Began});
                } else if (touch->phase == TouchPhase::Ended) {
                    // The id was reused in the frame its last touch ended; starting now would hide
                    // that end from readers.
                    wait(event);
                } else {
                    // A second down for a finger already down (a lost up): it is still the same touch.
                    MoveTo(*touch, event.position);
                }
                break;
            case TouchPhase::Moved:
                // A move for an id that is not down is dropped.
                if (touch && touch->phase != TouchPhase::Ended) MoveTo(*touch, event.position);
                break;
            case TouchPhase::Ended:
                if (!touch || touch->phase == TouchPhase::Ended) break;
                // Ending it now would overwrite Began before a reader saw it, so the up waits a
                // frame.
                if (touch->phase == TouchPhase::Began) {
                    wait(event);
                    break;
                }
                // The last stretch is added to the delta first; the phase MoveTo may set then
                // gives way to Ended.
                MoveTo(*touch, event.position);
                touch->phase = TouchPhase::Ended;
                break;
            case TouchPhase::Stationary:
                break;
        }
    }
}

void Input::TakePointer() {
    // Kept before the moves are applied, so the two positions differ by the whole frame's
    // movement.
    pointerBefore_ = pointer_;
    scroll_ = Vec2(0, 0);
    for (Pressed& button : buttons_) button.down = button.up = false;
    for (const PointerEvent& event : queue_.TakePointer()) {
        std::visit(
            [this](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                if constexpr (std::is_same_v<E, PointerMoveEvent>) {
                    pointer_ = e.position;
                } else if constexpr (std::is_same_v<E, ScrollEvent>) {
                    scroll_ += e.delta;
                } else {
                    // Leaves only this visitor call: an event for an unknown button is skipped and
                    // the next ones still count.
                    if (!Button(e.button)) return;
                    Pressed& button = buttons_[static_cast<std::size_t>(e.button)];
                    // Only a change of state counts, so a repeated down or a stray up does
                    // nothing. A click within one sample sets both down and up and leaves held
                    // false.
                    if (e.down && !button.held) {
                        button.held = button.down = true;
                    } else if (!e.down && button.held) {
                        button.held = false;
                        button.up = true;
                    }
                }
            },
            event);
    }
}

Touch* Input::FindTouch(int id) {
    for (Touch& touch : touches_) {
        if (touch.id == id) return &touch;
    }
    return nullptr;
}

bool Input::GetKey(std::string_view name) const { return Contains(held_, name); }
bool Input::GetKeyDown(std::string_view name) const { return Contains(down_, name); }
bool Input::GetKeyUp(std::string_view name) const { return Contains(up_, name); }

float Input::GetAxis(std::string_view axis) const {
    // Opposite keys cancel: Right with A gives 1 - 1 = 0, while Right with D is still 1.
    auto either = [this](std::string_view a, std::string_view b) { return GetKey(a) || GetKey(b) ? 1.0f : 0.0f; };
    if (axis == "Horizontal") return either("Right", "D") - either("Left", "A");
    if (axis == "Vertical") return either("Up", "W") - either("Down", "S");
    return 0;
}

const Touch& Input::GetTouch(int index) const {
    // Static, so the reference returned for a bad index stays valid; its id of -1 and Ended phase
    // read as no finger down.
    static const Touch none{-1, Vec2(0, 0), Vec2(0, 0), TouchPhase::Ended};
    ENGINE_ASSERT(index >= 0 && index < TouchCount(), "touch index out of range");
    if (index < 0 || index >= TouchCount()) return none;
    return touches_[static_cast<std::size_t>(index)];
}

const Input::Pressed* Input::Button(int button) const {
    // Null for a number out of range, which the three button queries below answer with false.
    if (button < 0 || button >= static_cast<int>(buttons_.size())) return nullptr;
    return &buttons_[static_cast<std::size_t>(button)];
}

bool Input::GetPointerButton(int button) const {
    const Pressed* b = Button(button);
    return b && b->held;
}
bool Input::GetPointerButtonDown(int button) const {
    const Pressed* b = Button(button);
    return b && b->down;
}
bool Input::GetPointerButtonUp(int button) const {
    const Pressed* b = Button(button);
    return b && b->up;
}

}  // namespace engine
