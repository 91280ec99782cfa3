/*
 * Keeps a camera on an orbit around a target object. Input changes only the wanted angles and the
 * wanted distance; each LateUpdate then eases the actual rotation and distance towards them and
 * derives the position from both. Rotation has to be settled before the position, which is
 * measured back from the target along the new forward direction.
 */
#include "tools/CameraRotate.h"

#include "tools/PointerInput.h"

#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float kStep = 0.02f;  // stands for the frame time

// Rounding can push the dot product just past 1, where acos gives NaN, hence the clamp.
float UnsignedAngle(const engine::Vec3& a, const engine::Vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

}  // namespace

void CameraRotate::Describe(engine::Schema<CameraRotate>& s) {
    s.Field("targetObject", &CameraRotate::targetObject)
        .Field("targetOffset", &CameraRotate::targetOffset)
        .Field("averageDistance", &CameraRotate::averageDistance)
        .Field("maxDistance", &CameraRotate::maxDistance)
        .Field("minDistance", &CameraRotate::minDistance)
        .Field("xSpeed", &CameraRotate::xSpeed)
        .Field("ySpeed", &CameraRotate::ySpeed)
        .Field("yMinLimit", &CameraRotate::yMinLimit)
        .Field("yMaxLimit", &CameraRotate::yMaxLimit)
        .Field("zoomSpeed", &CameraRotate::zoomSpeed)
        .Field("panSpeed", &CameraRotate::panSpeed)
        .Field("zoomDampening", &CameraRotate::zoomDampening)
        .Field("rotateOnOff", &CameraRotate::rotateOnOff)
        .Field("xDeg", &CameraRotate::xDeg)
        .Field("yDeg", &CameraRotate::yDeg)
        .Field("currentDistance", &CameraRotate::currentDistance)
        .Field("desiredDistance", &CameraRotate::desiredDistance)
        .Field("idleTimer", &CameraRotate::idleTimer)
        .Field("idleSmooth", &CameraRotate::idleSmooth);
}

// Undoes one full turn at most, then applies the limits: with -80 and 80, 370 becomes 10 and 100
// becomes 80.
float CameraRotate::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return std::clamp(angle, min, max);
}

// Runs from both Start and OnEnable, so every enabling returns the distance to averageDistance. A
// missing target is made that far ahead of the camera, which leaves the camera where it stands
// when targetOffset is zero.
void CameraRotate::Init() {
    engine::Transform& self = GetTransform();
    if (!targetObject) {
        engine::GameObject& made = GetWorld().CreateObject("Cam Target");
        made.GetTransform().SetPosition(self.Position() + self.Forward() * averageDistance);
        targetObject = made;
    }
    currentDistance = desiredDistance = averageDistance;
    rotation = currentRotation = desiredRotation = self.Rotation();
    xDeg = UnsignedAngle(engine::kRight, self.Right());
    yDeg = UnsignedAngle(engine::kUp, self.Up());
    position = targetObject->GetTransform().Position() - (rotation * engine::kForward * currentDistance + targetOffset);
}

// Sets the rotation only; LateUpdate works out the position afterwards. Only pitch is limited,
// while xDeg may grow without bound.
void CameraRotate::Turn(float factor) {
    yDeg = ClampAngle(yDeg, float(yMinLimit), float(yMaxLimit));
    desiredRotation = engine::Euler({yDeg, xDeg, 0});
    currentRotation = GetTransform().Rotation();
    rotation = RotationLerp(currentRotation, desiredRotation, std::clamp(factor, 0.0f, 1.0f));
    GetTransform().SetRotation(rotation);
}

void CameraRotate::LateUpdate() {
    if (!targetObject) return;
    const engine::Input* input = engine::Input::Current();
    const engine::Vec2 axes = MouseAxes(input);
    const bool zooming = input && input->GetPointerButton(2) && input->GetKey("LeftAlt") && input->GetKey("LeftControl");
    if (zooming) {
        // The step grows with the distance: at distance 5 and zoomSpeed 40, an axis value of 1
        // takes off 0.5. This branch leaves the angles and the idle timer alone.
        desiredDistance += std::abs(desiredDistance) * (axes.y * -0.02f * float(zoomSpeed) * 0.125f);
    } else if (PrimaryHeld(input)) {
        xDeg += axes.x * xSpeed * kStep;
        yDeg -= axes.y * ySpeed * kStep;
        Turn(zoomDampening * kStep);
        idleTimer = idleSmooth = 0;
    } else {
        idleTimer += kStep;
        if (rotateOnOff > 0 && idleTimer > rotateOnOff) {
            // The own turn starts gently: the first frame gives 0.0001, and each later one adds a
            // little more, up to 1. At that cap and xSpeed 200 the yaw gains 0.2 degrees a frame.
            idleSmooth = std::clamp(idleSmooth + (idleSmooth + kStep) * 0.005f, 0.0f, 1.0f);
            xDeg += idleSmooth * xSpeed * 0.001f;
        }
        Turn(zoomDampening * kStep * 2);
    }
    const float scroll = input ? input->ScrollDelta().y : 0.0f;
    desiredDistance -= scroll * kStep * float(zoomSpeed) * std::abs(desiredDistance);
    desiredDistance = std::clamp(desiredDistance, minDistance, maxDistance);
    // With zoomDampening 5 the camera covers a tenth of the remaining distance each frame.
    currentDistance += (desiredDistance - currentDistance) * std::clamp(zoomDampening * kStep, 0.0f, 1.0f);
    position = targetObject->GetTransform().Position() - (rotation * engine::kForward * currentDistance + targetOffset);
    GetTransform().SetPosition(position);
}

}  // namespace game

ENGINE_REGISTER(game::CameraRotate)
