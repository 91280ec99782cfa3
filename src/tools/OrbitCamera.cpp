/*
 * Splits the orbit into a target and an eased value for pitch and yaw. CameraMove shifts the
 * target from the touch pad, and CameraUpdate limits it and turns the camera object towards it.
 * The class has no per-frame method of its own, so both must be called, CameraMove first if new
 * input is to count in the same frame.
 */
#include "tools/OrbitCamera.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace game {

void OrbitCamera::Describe(engine::Schema<OrbitCamera>& s) {
    s.Field("m_TouchPad", &OrbitCamera::m_TouchPad)
        .Field("m_Camera", &OrbitCamera::m_Camera)
        .Field("pitch", &OrbitCamera::pitch)
        .Field("pitchSensitivity", &OrbitCamera::pitchSensitivity)
        .Field("pitchMin", &OrbitCamera::pitchMin)
        .Field("pitchMax", &OrbitCamera::pitchMax)
        .Field("yaw", &OrbitCamera::yaw)
        .Field("yawSensitivity", &OrbitCamera::yawSensitivity)
        .Field("dampening", &OrbitCamera::dampening)
        .Field("currentPitch", &OrbitCamera::currentPitch)
        .Field("currentYaw", &OrbitCamera::currentYaw)
        .Field("delta", &OrbitCamera::delta)
        .Method("CameraMove", &OrbitCamera::CameraMove)
        .Method("CameraUpdate", &OrbitCamera::CameraUpdate);
}

float OrbitCamera::ScaleFactor() const {
    const float dpi = engine::Screen::Current().dpi;
    return dpi > 0 ? 200.0f / dpi : 1.0f;
}

// Target and current angles both start from the camera's own, so the first update does not swing
// it.
void OrbitCamera::Start() {
    if (!m_Camera) return;
    const engine::Vec3 angles = m_Camera->GetTransform().LocalEulerAngles();
    pitch = currentPitch = angles.x;
    yaw = currentYaw = angles.y;
}

void OrbitCamera::OnEnable() {
    if (m_TouchPad) m_TouchPad->GetGameObject().SetActive(true);
}

void OrbitCamera::CameraMove(bool automove) {
    delta = m_TouchPad ? engine::Vec2(m_TouchPad->ValueX, m_TouchPad->ValueY) : engine::Vec2(0, 0);
    // Automatic movement replaces the sideways drag but keeps the vertical one.
    if (automove) delta.x = 0.6f;
    delta *= ScaleFactor() * 2.0f;
    pitch -= delta.y * pitchSensitivity;
    yaw += delta.x * yawSensitivity;
}

void OrbitCamera::CameraUpdate() {
    pitch = std::clamp(pitch, pitchMin, pitchMax);
    // The exponential makes two 0.01-second frames cover as much as one of 0.02, about 18% at
    // dampening 10. Negative dampening jumps straight to the target.
    const float f = dampening < 0 ? 1.0f : 1.0f - std::exp(-dampening * Time().Delta());
    currentPitch += (pitch - currentPitch) * f;
    currentYaw += (yaw - currentYaw) * f;
    if (m_Camera) m_Camera->GetTransform().SetLocalEulerAngles({currentPitch, currentYaw, 0});
}

}  // namespace game

ENGINE_REGISTER(game::OrbitCamera)
