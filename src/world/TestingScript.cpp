/*
 * Looks up its target at start and hands the position to its own NavAgent; a missing target is
 * logged, a missing agent passes silently.
 */
#include "world/TestingScript.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"
#include "platform/nav/Nav.h"

namespace game {

void TestingScript::Describe(engine::Schema<TestingScript>& s) { s.Field("enemy", &TestingScript::enemy); }

void TestingScript::Start() {
    // Replaces whatever the enemy field held before, a value set through the schema included.
    enemy = GetWorld().FindWithTag("Enemy");
    if (!enemy) {
        engine::Log::Error("[world] TestingScript on '", GetGameObject().Path(),
                           "': no object tagged \"Enemy\"; the walker stays where he is");
        return;
    }
    if (auto* agent = GetGameObject().GetComponent<engine::NavAgent>()) {
        agent->SetDestination(enemy->GetTransform().Position());
    }
}

}  // namespace game

ENGINE_REGISTER(game::TestingScript)
