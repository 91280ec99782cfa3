#pragma once
// The celebration of a finish zone: a scenario vehicle reaching the zone switches on its Effect.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class EnableEffect final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<EnableEffect>& s);

    engine::Ref<engine::GameObject> Effect;

    void EnableFinsihEffect();
};

}  // namespace game
