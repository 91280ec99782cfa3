/*
 * Moves a phase between 0 and 1 by game time and hands the blend of `from` and `to` to Apply,
 * which the derived tween writes to its transform. The play calls only set a direction; the pose
 * changes in Update.
 */
#include "platform/tween/PoseTween.h"

#include "platform/core/Schema.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>

namespace engine {

void PoseTween::OnEnable() {
    if (playOnEnable && direction_ == 0) {
        phase_ = 0;
        direction_ = 1;
    }
}

void PoseTween::PlayForward() { direction_ = 1; }

void PoseTween::PlayReverse() { direction_ = -1; }

void PoseTween::Update() {
    if (direction_ == 0) return;
    // With `seconds` of 0 or less one step covers the whole way.
    const float step = seconds > 0 ? GetWorld().Time().Delta() / seconds : 1.0f;
    phase_ += static_cast<float>(direction_) * step;
    const float end = direction_ > 0 ? 1.0f : 0.0f;
    if ((direction_ > 0 && phase_ >= 1) || (direction_ < 0 && phase_ <= 0)) {
        if (pingPong) {
            phase_ = end;
            direction_ = -direction_;
        } else {
            // A forward loop goes from 1 straight to 0; what the step overshot is dropped.
            phase_ = loop ? 1 - end : end;
            // Apply below still runs this once, so the part rests exactly on its end pose.
            if (!loop) direction_ = 0;
        }
    }
    phase_ = std::clamp(phase_, 0.0f, 1.0f);
    Apply(from + (to - from) * phase_);
}

void PositionTween::Describe(Schema<PositionTween>& s) { DescribeTween(s); }

void PositionTween::Apply(const Vec3& value) { GetTransform().SetLocalPosition(value); }

void RotationTween::Describe(Schema<RotationTween>& s) { DescribeTween(s); }

// The angles are blended as plain numbers, so 0 to 360 is one whole turn.
void RotationTween::Apply(const Vec3& value) { GetTransform().SetLocalEulerAngles(value); }

}  // namespace engine

ENGINE_REGISTER(engine::PositionTween)
ENGINE_REGISTER(engine::RotationTween)
