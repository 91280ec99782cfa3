#pragma once
// The nitrous gauge on the HUD: its first child's image fills with the player's nitrous reserve.
// A run begins with the gauge empty when a vehicle is already being driven as it starts up.
#include "platform/core/Behaviour.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class NOS_Filled final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<NOS_Filled>&) {}

    void Start() override;
    void Update() override;
};

}  // namespace game
