#pragma once
// The input package: what the player did, as one state per frame. Events (from scenario scripts
// now, from the window later) wait in an InputQueue; the Input system takes them all in its
// BeginFrame, before anything else in the frame runs, and builds the frame's state. That state is
// read-only for the rest of the frame, so Start, FixedUpdate, Update and LateUpdate of one frame all
// see the same keys, touches and pointer.
//
// Rules it keeps:
//  - keys are named ("W", "Up", "Space", "LeftShift", "Return", "A", "7", ...), case-insensitively.
//    GetKeyDown is true in the frame a key went down, GetKeyUp in the frame it went up, GetKey while
//    it is held. A key that goes down and up within one frame reads down and up that frame and is
//    not held afterwards; a second down while held (key repeat) is not a new press;
//  - positions are pixels in the 1280x720 reference screen, origin at the bottom left, +y up;
//  - a touch reads Began in the frame it went down, Moved in a frame its position changed,
//    Stationary otherwise, and Ended in the frame it was lifted; it is gone the frame after. Each
//    touch shows one phase per frame, so a touch lifted in the frame it began reads Began then and
//    Ended in the next frame. deltaPosition is the move since the previous frame (zero on Began);
//  - GetAxis("Horizontal") is +1 for Right/D, -1 for Left/A; GetAxis("Vertical") is +1 for Up/W,
//    -1 for Down/S. Raw, no smoothing: opposite keys cancel to 0, an arrow and its letter together
//    still read 1. Any other axis name reads 0;
//  - the pointer (mouse) has a position, buttons 0 (primary), 1 (secondary) and 2 (middle) with
//    the same down/held/up rules as keys, and the frame's summed scroll;
//  - Input::Current() is the input the game reads, set by the application that adds it to the
//    World (like Store::Current()); an Input clears it when destroyed.
// Main thread only.
#include "platform/core/Math.h"
#include "platform/core/System.h"
#include "platform/input/InputEvents.h"

#include <array>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

inline constexpr float kReferenceWidth = 1280;
inline constexpr float kReferenceHeight = 720;

struct Touch {
    int id = 0;
    Vec2 position{0, 0};
    Vec2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

class Input : public System {
public:
    explicit Input(InputQueue& queue = InputQueue::Scripted());
    ~Input() override;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    void BeginFrame(World&) override { Sample(); }
    // Takes everything queued and builds this frame's state; BeginFrame does it in a World.
    void Sample();

    bool GetKey(std::string_view name) const;
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    bool AnyKey() const { return !held_.empty(); }
    float GetAxis(std::string_view axis) const;

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    // The touches in the order they began.
    const Touch& GetTouch(int index) const;

    Vec2 PointerPosition() const { return pointer_; }
    Vec2 PointerDelta() const { return pointer_ - pointerBefore_; }
    bool GetPointerButton(int button) const;
    bool GetPointerButtonDown(int button) const;
    bool GetPointerButtonUp(int button) const;
    Vec2 ScrollDelta() const { return scroll_; }

    static Input* Current() { return current_; }
    static void SetCurrent(Input* input) { current_ = input; }

private:
    struct Pressed {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    void TakeKeys();
    void TakeTouches();
    void TakePointer();
    Touch* FindTouch(int id);
    const Pressed* Button(int button) const;  // null for a button the pointer does not have

    InputQueue& queue_;
    std::set<std::string, std::less<>> held_;
    std::set<std::string, std::less<>> down_;
    std::set<std::string, std::less<>> up_;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> carried_;  // touch events that need a second phase: next frame's
    Vec2 pointer_{0, 0};
    Vec2 pointerBefore_{0, 0};
    std::array<Pressed, 3> buttons_{};
    Vec2 scroll_{0, 0};
    static inline Input* current_ = nullptr;
};

}  // namespace engine
