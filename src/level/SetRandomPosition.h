#pragma once
// Puts the phone-call scene of a car-wash level at one of a few authored spots: the caller and the
// camera move to the markers of one index, drawn at random, so both stay framed together.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"
#include "platform/core/Transform.h"

#include <vector>

namespace game {

class SetRandomPosition final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<SetRandomPosition>& s);

    // Pairs by index: DummyPlayer[i] goes with Camera[i].
    std::vector<engine::Ref<engine::Transform>> DummyPlayer;
    std::vector<engine::Ref<engine::Transform>> Camera;

    // Moves PLAYER and CAMERA to the positions of one random pair; rotations stay.
    void SetPostionNow(engine::Transform& player, engine::Transform& camera);
};

}  // namespace game
