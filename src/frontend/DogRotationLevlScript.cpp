/*
 * Spins an object from a coroutine that OnEnable starts and that never ends by itself, setting
 * each pose from the elapsed time instead of adding to the last one.
 */
#include "frontend/DogRotationLevlScript.h"

#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Schema.h"

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

constexpr float kTurnSeconds = 2;

}  // namespace

void DogRotationLevlScript::Describe(engine::Schema<DogRotationLevlScript>&) {}

void DogRotationLevlScript::OnEnable() { StartRoutine(Turn()); }

engine::Routine DogRotationLevlScript::Turn() {
    engine::Transform& self = GetGameObject().GetTransform();
    const engine::Quat start = self.LocalRotation();
    for (;;) {
        float elapsed = 0;
        while (elapsed < kTurnSeconds) {
            // Half a second into the turn gives 0.5 / 2 * 360 = 90 degrees.
            const float degrees = elapsed / kTurnSeconds * 360.0f;
            self.SetLocalRotation(start * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 1, 0)));
            co_await engine::WaitNextFrame{};
            elapsed += Time().Delta();
        }
        // Closes the turn exactly on the start pose, as the last frame rarely lands on 360.
        self.SetLocalRotation(start);
    }
}

}  // namespace game

ENGINE_REGISTER(game::DogRotationLevlScript)
