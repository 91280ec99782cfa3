/*
 * Shows and hides a button as the on-foot character enters and leaves a trigger. While enabled it
 * also listens to LevelManger::OnDisableObject, whose signal removes the zone's parent and the
 * button together.
 */
#include "level/ChangeToCar.h"

#include "level/LevelManger.h"

#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"

namespace game {
namespace {

constexpr const char* kOnFoot = "TpsPlayer";

}  // namespace

void ChangeToCar::Describe(engine::Schema<ChangeToCar>& s) {
    s.Field("Button", &ChangeToCar::Button).Method("OffThisObject", &ChangeToCar::OffThisObject);
}

void ChangeToCar::OnEnable() { LevelManger::OnDisableObject.Subscribe(this, &ChangeToCar::OffThisObject); }

// Pairs with the subscription in OnEnable, so a disabled zone is not called.
void ChangeToCar::OnDisable() { LevelManger::OnDisableObject.Unsubscribe(this, &ChangeToCar::OffThisObject); }

void ChangeToCar::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(kOnFoot)) engine::SetActive(Button, true);
}

void ChangeToCar::OnTriggerExit(engine::Collider& other) {
    if (other.GetGameObject().CompareTag(kOnFoot)) engine::SetActive(Button, false);
}

void ChangeToCar::OffThisObject() {
    engine::SetActive(engine::ParentOf(this), false);
    // Hidden explicitly, without waiting for an OnTriggerExit.
    engine::SetActive(Button, false);
}

}  // namespace game

ENGINE_REGISTER(game::ChangeToCar)
