#pragma once
// Hands an animation event's number to the object's animation controller (the integer "param").
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PlayerAnimationController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PlayerAnimationController>& s);
    void PlayAnimation(int animValue);
};

}  // namespace game
