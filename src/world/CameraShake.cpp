/*
 * Runs a boost as a countdown with a wind-down, driven by being enabled. OnEnable fills
 * `shakeDuration` and shows the effects; Update widens the follow distance while time remains,
 * then narrows it, hides the effects and schedules DisableScript. `isOnce` marks that the
 * wind-down has begun.
 */
#include "world/CameraShake.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/render/Render.h"

namespace game {
namespace {

constexpr float kFarDistance = 8;
constexpr float kNearDistance = 6;
constexpr float kPullBackPerSecond = 3;
constexpr float kComeInPerSecond = 6;
constexpr float kDisableAfterSeconds = 1.5f;

}  // namespace

void CameraShake::Describe(engine::Schema<CameraShake>& s) {
    s.Field("camTransform", &CameraShake::camTransform)
        .Field("shakeDuration", &CameraShake::shakeDuration)
        .Field("shakeAmount", &CameraShake::shakeAmount)
        .Field("decreaseFactor", &CameraShake::decreaseFactor)
        .Field("rccCamera", &CameraShake::rccCamera)
        .Field("originalPos", &CameraShake::originalPos)
        .Field("nosEffect", &CameraShake::nosEffect)
        .Field("airEffect", &CameraShake::airEffect)
        .Field("isOnce", &CameraShake::isOnce)
        .Method("DisableScript", &CameraShake::DisableScript);
}

void CameraShake::Awake() {
    if (!camTransform) camTransform = GetTransform();
    rccCamera = GetGameObject().GetComponentInParent<engine::DrivingCamera>();
}

void CameraShake::OnEnable() {
    const engine::Transform& own = GetTransform();
    if (own.ChildCount() > 0) airEffect = own.GetChild(0).GetGameObject();
    // Taken anew at each enable, as Update puts the transform back here on every frame of the
    // wind-down.
    if (camTransform) originalPos = camTransform->LocalPosition();
    shakeDuration = kBoostSeconds;
    engine::SetActive(nosEffect, true);
    engine::SetActive(airEffect, true);
    if (airEffect) {
        if (auto* particles = airEffect->GetComponent<engine::ParticleSystem>()) particles->Play();
    }
}

void CameraShake::Update() {
    const float dt = static_cast<float>(Time().Delta());
    engine::DrivingCamera* camera = rccCamera.Get();
    if (shakeDuration > 0) {
        // A factor of 1 gives the full four seconds, and a factor of 2 would halve them.
        shakeDuration -= dt * decreaseFactor;
        if (camera && camera->distance < kFarDistance) camera->distance += kPullBackPerSecond * dt;
        return;
    }
    // From 8 down to 6 takes about a third of a second, well within the 1.5 s before the component
    // goes off.
    if (camera && camera->distance > kNearDistance) camera->distance -= kComeInPerSecond * dt;
    if (camTransform) camTransform->SetLocalPosition(originalPos);
    shakeDuration = 0;
    if (!isOnce) {
        // Latched so that later frames of the wind-down do not schedule DisableScript again.
        isOnce = true;
        engine::SetActive(nosEffect, false);
        engine::SetActive(airEffect, false);
        Invoke("DisableScript", kDisableAfterSeconds);
    }
}

void CameraShake::DisableScript() {
    SetEnabled(false);
    // Cleared for the next boost, which would otherwise never hide its effects or switch itself
    // off.
    isOnce = false;
}

}  // namespace game

ENGINE_REGISTER(game::CameraShake)
