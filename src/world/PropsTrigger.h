#pragma once
// On a loaded item riding a vehicle: the item touching the ground it must not fall on (layer 13)
// fails the run with no continue.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class PropsTrigger final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<PropsTrigger>&) {}

    static constexpr int kLoadedItemGroundLayer = 13;
    static constexpr float kFailAfterSeconds = 0.5f;
    static constexpr int kNotContinuable = 4;
    static constexpr const char* kFellDown = "Drive carefully Dont Let Loaded items fall down.";

    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
