/*
 * Looks its target up once, in Start, and aims at it in FixedUpdate, which does nothing while the
 * reference is empty.
 */
#include "world/ArrowThiefPointer.h"

#include "platform/core/Core.h"
#include "platform/core/Schema.h"

namespace game {

void ArrowThiefPointer::Describe(engine::Schema<ArrowThiefPointer>& s) { s.Field("enemy", &ArrowThiefPointer::enemy); }

void ArrowThiefPointer::Start() { enemy = GetWorld().FindWithTag("Enemy"); }

void ArrowThiefPointer::FixedUpdate() {
    if (enemy) GetGameObject().GetTransform().LookAt(enemy->GetTransform());
}

}  // namespace game

ENGINE_REGISTER(game::ArrowThiefPointer)
