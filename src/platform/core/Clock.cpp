/*
 * Turns real frame time into scaled time and pays it out in fixed steps: call Advance once a
 * frame, then TakeFixedStep until it returns false, which also puts Delta() back to the frame's
 * time.
 */
#include "platform/core/Clock.h"

#include <algorithm>

namespace engine {

void Clock::Advance(double realSeconds) {
    ++frame_;
    unscaledDelta_ = std::clamp(realSeconds, 0.0, maxDelta_);
    delta_ = unscaledDelta_ * scale_;
    unscaledSeconds_ += unscaledDelta_;
    seconds_ += delta_;
    accumulator_ += delta_;
}

bool Clock::TakeFixedStep() {
    if (accumulator_ + kEpsilon < fixedDelta_) {
        inFixedStep_ = false;
        return false;
    }
    // The epsilon can grant a step a hair early, which would leave a tiny negative remainder; it
    // is held at zero.
    accumulator_ = std::max(0.0, accumulator_ - fixedDelta_);
    inFixedStep_ = true;
    return true;
}

}  // namespace engine
