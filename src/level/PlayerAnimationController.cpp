/*
 * Forwards a number, through a method registered by name, to the Animator on the same object.
 */
#include "level/PlayerAnimationController.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"

namespace game {

void PlayerAnimationController::Describe(engine::Schema<PlayerAnimationController>& s) {
    s.Method("PlayAnimation", &PlayerAnimationController::PlayAnimation);
}

void PlayerAnimationController::PlayAnimation(int animValue) {
    // Without an Animator on this object the call does nothing.
    if (auto* animator = GetGameObject().GetComponent<engine::Animator>()) animator->SetInteger("param", animValue);
}

}  // namespace game

ENGINE_REGISTER(game::PlayerAnimationController)
