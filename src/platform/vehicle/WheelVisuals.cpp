#include "platform/vehicle/WheelVisuals.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kDefaultRadius = 0.35f;

}  // namespace

Quat WheelPose(const Quat& rest, float steerRadians, float spinRadians) {
    return rest * glm::angleAxis(steerRadians, kUp) * glm::angleAxis(spinRadians, kRight);
}

void WheelVisuals::Describe(Schema<WheelVisuals>& s) {
    s.Field("wheels", &WheelVisuals::wheels)
        .Field("radius", &WheelVisuals::radius)
        .Field("steered", &WheelVisuals::steered)
        .Field("maxSteerDegrees", &WheelVisuals::maxSteerDegrees)
        .Field("steerEase", &WheelVisuals::steerEase);
}

void WheelVisuals::OnEnable() {
    // Rest poses are taken at the first frame, once whoever builds the object has set it up.
    placed_ = false;
}

// The first object named NAME below ROOT (depth first), or null.
Transform* WheelVisuals::Named(Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* found = Named(*child, name)) return found;
    }
    return nullptr;
}

void WheelVisuals::Capture() {
    if (wheels.empty()) {
        for (const char* name : {"WheelFL", "WheelFR", "WheelRL", "WheelRR"}) {
            if (Transform* found = Named(GetTransform(), name)) wheels.emplace_back(found);
        }
    }
    rest_.assign(wheels.size(), Quat(1, 0, 0, 0));
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        if (const Transform* w = wheels[i].Get()) rest_[i] = w->LocalRotation();
    }
    written_ = rest_;
    captured_ = true;
}

void WheelVisuals::Pose(std::size_t index, float steer, float spin) {
    Transform* wheel = wheels[index].Get();
    if (!wheel) return;
    const Quat pose = WheelPose(rest_[index], steer, spin);
    if (pose == written_[index]) return;
    written_[index] = pose;
    wheel->SetLocalRotation(pose);
}

void WheelVisuals::LateUpdate() {
    if (!captured_ || rest_.size() != wheels.size()) Capture();
    const VehicleController* controller = GetGameObject().GetComponent<VehicleController>();
    if (controller && controller->Runs() && !controller->WheelStates().empty()) {
        const auto& states = controller->WheelStates();
        for (std::size_t i = 0; i < wheels.size() && i < states.size(); ++i) {
            Pose(i, states[i].steerRadians, states[i].spinRadians);
        }
        placed_ = false;
        return;
    }
    Follow(Time().Delta());
}

void WheelVisuals::Follow(float seconds) {
    const Transform& t = GetTransform();
    const Vec3 position = t.Position();
    Vec3 forward = t.Forward();
    const Vec3 moved = position - lastPosition_;
    const bool jumped = glm::length(moved) > kPlacedDistance;
    const Vec3 lastForward = lastForward_;
    lastPosition_ = position;
    lastForward_ = forward;
    if (!placed_ || jumped) {
        placed_ = true;
        return;
    }
    const float distance = glm::dot(moved, forward);
    if (std::abs(distance) < 1e-5f) return;

    const float r = radius > 0 ? radius
                    : GetGameObject().GetComponent<VehicleController>()
                        ? GetGameObject().GetComponent<VehicleController>()->wheelRadius
                        : kDefaultRadius;
    spin_ = std::fmod(spin_ + distance / std::max(r, 0.01f), kTwoPi);
    if (spin_ < 0) spin_ += kTwoPi;

    // The turn about the object's up axis since the last frame, positive to the right.
    const Vec3 up = t.Up();
    Vec3 before = lastForward - up * glm::dot(lastForward, up);
    forward -= up * glm::dot(forward, up);
    float turn = 0;
    if (glm::length(before) > 1e-4f && glm::length(forward) > 1e-4f) {
        before = glm::normalize(before);
        forward = glm::normalize(forward);
        turn = std::atan2(glm::dot(glm::cross(before, forward), up), glm::dot(before, forward));
    }
    // The wheel base: the first wheel's distance from the last along the vehicle's length.
    float base = 2.5f;
    if (wheels.size() >= 2 && wheels.front() && wheels.back()) {
        base = std::max(0.3f, std::abs(wheels.front()->LocalPosition().z - wheels.back()->LocalPosition().z));
    }
    const float limit = glm::radians(maxSteerDegrees);
    // Bicycle geometry: a turn of TURN over DISTANCE is an arc of radius distance / turn, which a
    // wheel base BASE follows with its front wheels at atan(base / radius); backing up, the same
    // turn takes the wheels the other way.
    const float target = std::clamp(std::atan(base * turn / distance), -limit, limit);
    const float ease = steerEase > 0 ? 1 - std::exp(-steerEase * seconds) : 1.0f;
    steer_ += (target - steer_) * ease;
    const int steering = std::clamp(steered, 0, static_cast<int>(wheels.size()));
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Pose(i, static_cast<int>(i) < steering ? steer_ : 0.0f, spin_);
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::WheelVisuals)
