/*
 * On contact with the player tag it disables the previous object, if one is set, and then destroys
 * its own object.
 */
#include "level/OffPreviousObject.h"

#include "progress/StaticObjects.h"

#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

namespace game {

void OffPreviousObject::Describe(engine::Schema<OffPreviousObject>& s) {
    s.Field("previousObject", &OffPreviousObject::previousObject);
}

void OffPreviousObject::OnTriggerEnter(engine::Collider& other) {
    // Other colliders leave the zone in place, still waiting for the player.
    if (!other.GetGameObject().CompareTag(StaticObjects::Player)) return;
    if (previousObject) previousObject->SetActive(false);
    GetWorld().Destroy(GetGameObject());
}

}  // namespace game

ENGINE_REGISTER(game::OffPreviousObject)
