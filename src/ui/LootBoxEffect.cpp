/*
 * Opens the tapped box in one call and leaves its removal to a delayed Destroy; a missing animator
 * or child only skips its own step.
 */
#include "ui/LootBoxEffect.h"

#include "platform/anim/Animator.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"

namespace game {
namespace {

constexpr float kBoxGoneAfter = 2.5f;

}  // namespace

void LootBoxEffect::Describe(engine::Schema<LootBoxEffect>& s) {
    s.Method("StratLootBoxEffect", &LootBoxEffect::StratLootBoxEffect);
}

void LootBoxEffect::StratLootBoxEffect() {
    engine::GameObject& box = GetGameObject();
    if (auto* animator = box.GetComponent<engine::Animator>()) animator->SetBool("Open", true);
    const auto& children = box.GetTransform().Children();
    // The contents are found by position alone, so another child placed in front would be shown
    // instead.
    if (!children.empty()) children.front()->GetGameObject().SetActive(true);
    GetWorld().Destroy(box, kBoxGoneAfter);
}

}  // namespace game

ENGINE_REGISTER(game::LootBoxEffect)
