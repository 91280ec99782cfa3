/*
 * Hands a runner on from zone to zone by giving his NavAgent a new destination each time he enters
 * one.
 */
#include "world/WaypointReached.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"

namespace game {

void WaypointReached::Describe(engine::Schema<WaypointReached>& s) {
    s.Field("nextDestination", &WaypointReached::nextDestination)
        .Field("enemy", &WaypointReached::enemy)
        .Field("isLastPoint", &WaypointReached::isLastPoint);
}

void WaypointReached::Start() { enemy = GetWorld().FindWithTag("Enemy"); }

void WaypointReached::OnTriggerEnter(engine::Collider& other) {
    if (!other.GetGameObject().CompareTag("Enemy")) return;
    // The thief can run in before this waypoint's Start (he starts inside his first one).
    if (!enemy) enemy = GetWorld().FindWithTag("Enemy");
    // Without a next waypoint he keeps the destination he already has.
    if (!enemy || !nextDestination) return;
    if (auto* agent = enemy->GetComponent<engine::NavAgent>()) {
        // The order goes to the looked-up enemy, not to the collider's object; they are the same
        // while one object carries the tag.
        agent->SetDestination(nextDestination->GetTransform().Position());
    }
}

}  // namespace game

ENGINE_REGISTER(game::WaypointReached)
