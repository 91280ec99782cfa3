/*
 * Stops an officer in two independent steps, one for his walking and one for his animation, so an
 * officer lacking either component still gets the other step.
 */
#include "world/PoliceManReached.h"

#include "platform/anim/Animator.h"
#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"

namespace game {

void PoliceManReached::Describe(engine::Schema<PoliceManReached>&) {}

void PoliceManReached::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject& officer = other.GetGameObject();
    if (!officer.CompareTag("Police")) return;
    // PoliceCatchManager::Follow sets a new destination every 0.2 s until its catch, so the agent
    // itself is switched off.
    if (auto* agent = officer.GetComponent<engine::NavAgent>()) agent->SetEnabled(false);
    if (auto* animator = officer.GetComponent<engine::Animator>()) animator->SetInteger("val", 1);
}

}  // namespace game

ENGINE_REGISTER(game::PoliceManReached)
