#pragma once
// A pointing arrow that turns towards the thief (tagged "Enemy") every physics step, from the
// moment it appears until the thief is gone.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ArrowThiefPointer final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ArrowThiefPointer>& s);

    engine::Ref<engine::GameObject> enemy;

    void Start() override;
    void FixedUpdate() override;
};

}  // namespace game
