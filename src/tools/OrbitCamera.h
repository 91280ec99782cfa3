#pragma once
// The inspection camera of the paint view: a two-finger drag on the touch pad sets a target pitch
// and yaw (scaled to the screen's dots per inch), and the rig eases its object towards them at a
// rate that looks the same at any frame rate. Pitch stays within its limits; yaw is free.
#include "tools/TouchPad.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class OrbitCamera final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OrbitCamera>& s);

    engine::Ref<TouchPad> m_TouchPad;
    engine::Ref<engine::GameObject> m_Camera;  // turned in its parent's space
    float pitch = 0;
    float pitchSensitivity = 0.1f;
    float pitchMin = -90;
    float pitchMax = 90;
    float yaw = 0;
    float yawSensitivity = 0.1f;
    float dampening = 10;
    float currentPitch = 0;
    float currentYaw = 0;
    engine::Vec2 delta{0, 0};

    // 200 / dots per inch, or 1 on a screen that reports none.
    float ScaleFactor() const;
    void CameraMove(bool automove);
    void CameraUpdate();

    void Start() override;
    void OnEnable() override;
};

}  // namespace game
