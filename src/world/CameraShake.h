#pragma once
// The camera's pull-back during a nitrous boost, on the driving camera's rig. Each time it is
// enabled (the nitro button does that) it shows the boost effects and pulls the follow distance
// back towards 8 for four seconds, then lets it come in towards 6 and switches itself off 1.5 s
// after the boost ends.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/Vehicle.h"

namespace game {

class CameraShake final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CameraShake>& s);

    static constexpr float kBoostSeconds = 4;

    engine::Ref<engine::Transform> camTransform;  // its own transform when unset
    float shakeDuration = 0;
    float shakeAmount = 0.7f;  // kept for content; the pull-back does not shake
    float decreaseFactor = 1;
    engine::Ref<engine::DrivingCamera> rccCamera;  // found among its parents
    engine::Vec3 originalPos{0, 0, 0};
    engine::Ref<engine::GameObject> nosEffect;
    engine::Ref<engine::GameObject> airEffect;  // its first child
    bool isOnce = false;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void DisableScript();
};

}  // namespace game
