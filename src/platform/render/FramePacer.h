#pragma once
// Paces a window's frames when the display does not (no vsync): each frame is given its share of
// a second, and the play loop sleeps until the next one is due. A frame that ran late is not made
// up for by hurrying the ones after it.
#include <chrono>

namespace engine {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // FRAMESPERSECOND at most; 0 or less paces nothing.
    explicit FramePacer(int framesPerSecond);

    bool Paces() const { return period_.count() > 0; }
    // When the frame after the one that began at BEGUN may begin, given that it is NOW.
    Clock::time_point NextFrame(Clock::time_point begun, Clock::time_point now);

private:
    Clock::duration period_{0};
    Clock::time_point due_{};
    bool started_ = false;
};

}  // namespace engine
