#pragma once
// A walker sent once, as he appears, to where the thief (tagged "Enemy") stands at that moment.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class TestingScript final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<TestingScript>& s);

    engine::Ref<engine::GameObject> enemy;

    void Start() override;
};

}  // namespace game
