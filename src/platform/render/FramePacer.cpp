#include "platform/render/FramePacer.h"

namespace engine {

FramePacer::FramePacer(int framesPerSecond) {
    if (framesPerSecond > 0) {
        period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
    }
}

FramePacer::Clock::time_point FramePacer::NextFrame(Clock::time_point begun, Clock::time_point now) {
    if (!Paces()) return now;
    // Deadlines follow one another, so sleeping a little long now and then does not slow the rate;
    // once a whole frame behind, the count starts again from this frame.
    due_ = started_ ? due_ + period_ : begun + period_;
    started_ = true;
    if (due_ + period_ < now) due_ = now;
    return due_;
}

}  // namespace engine
