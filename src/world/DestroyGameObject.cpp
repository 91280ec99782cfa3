/*
 * Measures how far its object is from the controller's player each frame and puts the root away
 * once the limit is passed. Update leaves the counts alone: OnDisable and OnDestroy lower them, so
 * an object switched off or destroyed by other code is counted out too.
 */
#include "world/DestroyGameObject.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/traffic/TrafficController.h"

namespace game {

void DestroyGameObject::Describe(engine::Schema<DestroyGameObject>& s) {
    s.Field("clearDistance", &DestroyGameObject::clearDistance)
        .Field("myRoot", &DestroyGameObject::myRoot)
        .Field("myBody", &DestroyGameObject::myBody)
        .Field("isStaticMan", &DestroyGameObject::isStaticMan)
        .Field("human", &DestroyGameObject::human)
        .Field("vehicle", &DestroyGameObject::vehicle)
        .Field("PoliceChase", &DestroyGameObject::PoliceChase)
        .Field("isAuto", &DestroyGameObject::isAuto);
}

void DestroyGameObject::Awake() {
    // Only an empty reference is filled, so a root set in the data is kept.
    if (!myRoot) myRoot = GetGameObject().GetTransform().Root().GetGameObject();
}

void DestroyGameObject::Update() {
    if (isAuto || isStaticMan) return;
    const engine::TrafficController* controller = engine::TrafficController::instance;
    const engine::GameObject* player = controller ? controller->player.Get() : nullptr;
    engine::GameObject* root = myRoot.Get();
    if (!player || !root) return;
    const engine::Vec3 d = GetGameObject().GetTransform().Position() - player->GetTransform().Position();
    // Squared lengths are compared, which saves a square root: a clearDistance of 150 gives a
    // limit of 22500, and an object exactly at it stays.
    if (glm::dot(d, d) <= clearDistance * clearDistance) return;
    if (vehicle || pooled) {
        root->SetActive(false);  // back to the pool
    } else {
        GetWorld().Destroy(*root);
    }
}

void DestroyGameObject::OnDisable() {
    engine::TrafficController* controller = engine::TrafficController::instance;
    if (!controller) return;
    if (vehicle && controller->currentVehicles > 0) --controller->currentVehicles;
    if (PoliceChase) --controller->currentChaseVehicles;
    // A pooled pedestrian is counted out here and an unpooled one in OnDestroy; the opposite tests
    // on pooled keep one pedestrian from being subtracted twice.
    if (human && pooled && controller->currentHumans > 0) --controller->currentHumans;
}

void DestroyGameObject::OnDestroy() {
    engine::TrafficController* controller = engine::TrafficController::instance;
    if (controller && human && !pooled) --controller->currentHumans;
}

}  // namespace game

ENGINE_REGISTER(game::DestroyGameObject)
