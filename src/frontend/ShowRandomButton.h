#pragma once
// Shows one child of its object at a time, chosen at random, and chooses again every 4.5 seconds
// of game time for as long as the object is active: one way in that keeps changing its face.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class ShowRandomButton final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<ShowRandomButton>& s);

    static constexpr float kSeconds = 4.5f;

    void Start() override;

private:
    engine::Routine Rotate();
    void ShowOne();
};

}  // namespace game
