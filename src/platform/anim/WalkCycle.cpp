#include "platform/anim/WalkCycle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318531f;
// Below this the walker stands: its limbs settle back to rest.
constexpr float kStandSpeed = 0.05f;
// The speed at which a walk has its full swing; slower steps swing less.
constexpr float kFullWalkSpeed = 0.8f;
// How much longer a running stride is than a walking one.
constexpr float kRunStride = 0.7f;
// A walker whose up axis is tipped further than this (its cosine) is down, not walking.
constexpr float kUpright = 0.7f;
// The arms swing this share of the legs' swing.
constexpr float kArmShare = 0.8f;

}  // namespace

void WalkCycle::Describe(Schema<WalkCycle>& s) {
    s.Field("leftArm", &WalkCycle::leftArm)
        .Field("rightArm", &WalkCycle::rightArm)
        .Field("leftLeg", &WalkCycle::leftLeg)
        .Field("rightLeg", &WalkCycle::rightLeg)
        .Field("body", &WalkCycle::body)
        .Field("strideLength", &WalkCycle::strideLength)
        .Field("runSpeed", &WalkCycle::runSpeed)
        .Field("walkSwingDegrees", &WalkCycle::walkSwingDegrees)
        .Field("runSwingDegrees", &WalkCycle::runSwingDegrees)
        .Field("runLeanDegrees", &WalkCycle::runLeanDegrees)
        .Field("bobHeight", &WalkCycle::bobHeight)
        .Field("ease", &WalkCycle::ease);
}

void WalkCycle::OnEnable() {
    // Rest poses are taken at the first frame, once whoever builds the object has set it up.
    placed_ = false;
}

void WalkCycle::Capture() {
    const Ref<Transform>* limbs[5] = {&leftArm, &rightArm, &leftLeg, &rightLeg, &body};
    for (int i = 0; i < 5; ++i) rest_[i] = *limbs[i] ? (*limbs[i])->LocalRotation() : Quat(1, 0, 0, 0);
    if (body) bodyRest_ = body->LocalPosition();
    captured_ = true;
}

void WalkCycle::Turn(Ref<Transform>& limb, const Quat& rest, float degrees) {
    if (Transform* t = limb.Get()) t->SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), kRight));
}

void WalkCycle::LateUpdate() {
    if (!captured_) Capture();
    const float dt = Time().Delta();
    const Vec3 position = GetTransform().Position();
    Vec3 moved = position - lastPosition_;
    moved.y = 0;
    lastPosition_ = position;
    float distance = glm::length(moved);
    // Knocked down (lying or thrown), nobody walks: the limbs settle at rest.
    const bool upright = GetTransform().Up().y > kUpright;
    if (!upright) speed_ = 0;
    if (!placed_ || distance > kPlacedDistance || !upright) {
        placed_ = true;
        distance = 0;
    }
    if (dt > 0) {
        const float blend = ease > 0 ? 1 - std::exp(-ease * dt) : 1.0f;
        speed_ += (distance / dt - speed_) * blend;
    }
    if (speed_ < kStandSpeed && distance == 0) speed_ = 0;

    const float run = runSpeed > 0 ? std::clamp((speed_ - runSpeed / 2) / (runSpeed / 2), 0.0f, 1.0f) : 0.0f;
    const float stride = std::max(0.1f, strideLength * (1 + kRunStride * run));
    phase_ = std::fmod(phase_ + distance / stride * kTwoPi, kTwoPi);
    const float reach = std::clamp(speed_ / kFullWalkSpeed, 0.0f, 1.0f);
    swing_ = (walkSwingDegrees + (runSwingDegrees - walkSwingDegrees) * run) * reach;
    if (swing_ == 0 && atRest_) return;

    // Come to a stand (the swing gone with the speed), the next walk starts from mid-stride.
    if (speed_ == 0) phase_ = 0;
    const float leg = swing_ * std::sin(phase_);
    Turn(leftLeg, rest_[2], leg);
    Turn(rightLeg, rest_[3], -leg);
    Turn(leftArm, rest_[0], -leg * kArmShare);
    Turn(rightArm, rest_[1], leg * kArmShare);
    if (Transform* b = body.Get()) {
        b->SetLocalRotation(rest_[4] * glm::angleAxis(glm::radians(runLeanDegrees * run * reach), kRight));
        b->SetLocalPosition(bodyRest_ + kUp * (bobHeight * run * std::abs(std::sin(phase_))));
    }
    atRest_ = swing_ == 0;
}

}  // namespace engine

ENGINE_REGISTER(engine::WalkCycle)
