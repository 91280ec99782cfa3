#pragma once
// What the autopilot's hands do: keys held and let go, fingers put down, moved and lifted, and taps,
// all pushed into the engine's input queue exactly as a keyboard or a touch screen would push them.
// Nothing else reaches the game from the bot. A key is pushed only when it changes, so holding W for
// a minute is one event; a tap is a finger down in one frame and up in the next.
#include "platform/core/Math.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class InputQueue;
}

namespace autopilot {

class BotInput {
public:
    // Fingers 0 to 9 are the players'; taps use one of their own so they never lift a held finger.
    static constexpr int kTapFinger = 10;

    explicit BotInput(engine::InputQueue& queue) : queue_(queue) {}

    // Called once before each frame's decisions: lifts the fingers of last frame's taps. A key held
    // on through Hold is pressed again every kRepressFrames frames (see Hold).
    void BeginFrame();

    void Hold(std::string_view key, bool held);
    bool Held(std::string_view key) const;
    void ReleaseKeys();
    // Each of KEYS that is not held goes down now and up in the next frame: a key let go while
    // nothing listened (the driving controls hidden during a station's scene) is let go again
    // where it is heard.
    void Unstick(std::initializer_list<std::string_view> keys);

    // Positions are pixels of the 1280x720 reference screen, origin bottom left.
    void TouchDown(int finger, engine::Vec2 at);
    void TouchMove(int finger, engine::Vec2 to);
    void TouchUp(int finger);
    bool Touching(int finger) const { return fingers_.count(finger) != 0; }
    // A finger down at AT now and up on the next frame; false while the last tap has not settled
    // (its click is taken in the frame the finger comes up, so the screen it leads to shows the
    // frame after).
    bool Tap(engine::Vec2 at);
    bool TapPending() const { return tapUp_; }
    // Whether the last tap's click has just been taken: the screen now shows what it led to.
    bool TapJustTaken() const { return frames_ - lastTap_ == kTapSettleFrames; }

    // Every key up and every finger lifted, so a new scene starts from no input.
    void LetGo();

    int Taps() const { return taps_; }
    int KeyPresses() const { return keyPresses_; }

private:
    static constexpr int kRepressFrames = 15;
    static constexpr int kTapSettleFrames = 2;

    engine::InputQueue& queue_;
    long long frames_ = 0;
    struct Key {
        bool held = false;
        long long pushed = -kRepressFrames;  // the frame of its last event
    };
    std::map<std::string, Key, std::less<>> keys_;
    std::map<int, engine::Vec2> fingers_;
    std::vector<std::string> unsticking_;
    bool tapUp_ = false;  // the tap finger goes up at the next BeginFrame
    long long lastTap_ = -100;
    int taps_ = 0;
    int keyPresses_ = 0;
};

}  // namespace autopilot
