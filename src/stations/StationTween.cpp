/*
 * Moves `phase_` each frame towards the end that `direction_` selects and hands the blended value
 * to Apply, where the subclasses write it as a local position or local angles.
 */
#include "stations/StationTween.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

#include <algorithm>

namespace game {

void StationTween::PlayForward() { direction_ = 1; }

void StationTween::PlayReverse() { direction_ = -1; }

void StationTween::Update() {
    if (direction_ == 0) return;
    // With `seconds` at 2, a frame of 0.02 s moves the phase by 0.01. A duration of zero or less
    // completes the play in one frame.
    const float step = seconds > 0 ? GetWorld().Time().Delta() / seconds : 1.0f;
    phase_ += static_cast<float>(direction_) * step;
    const float end = direction_ > 0 ? 1.0f : 0.0f;
    if ((direction_ > 0 && phase_ >= 1) || (direction_ < 0 && phase_ <= 0)) {
        // Going forward `end` is 1, so a loop restarts at 0 and a single play rests at 1; in
        // reverse the two swap.
        phase_ = loop ? 1 - end : end;
        if (!loop) direction_ = 0;
    }
    phase_ = std::clamp(phase_, 0.0f, 1.0f);
    Apply(from + (to - from) * phase_);
}

void PositionTween::Describe(engine::Schema<PositionTween>& s) { DescribeTween(s); }

void PositionTween::Apply(const engine::Vec3& value) { GetTransform().SetLocalPosition(value); }

void RotationTween::Describe(engine::Schema<RotationTween>& s) { DescribeTween(s); }

void RotationTween::Apply(const engine::Vec3& value) { GetTransform().SetLocalEulerAngles(value); }

}  // namespace game

ENGINE_REGISTER(game::PositionTween)
ENGINE_REGISTER(game::RotationTween)
