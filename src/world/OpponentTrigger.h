#pragma once
// On a racing opponent: the "Finish" zone stops it and its stopwatch, once; a nitrous pickup
// ("blueNos", "yellowNos") goes out and lights the opponent's boost effect of its colour.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class OpponentTrigger final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OpponentTrigger>& s);

    engine::Ref<engine::GameObject> blueNos;
    engine::Ref<engine::GameObject> yellowNos;
    bool IsOnce = true;

    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
