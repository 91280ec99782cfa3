#pragma once
// One waypoint of a thief's route, a trigger zone: when the thief (tagged "Enemy") runs into it,
// he is sent on to `nextDestination`. A route is a ring of these, each naming the next.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class WaypointReached final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<WaypointReached>& s);

    engine::Ref<engine::GameObject> nextDestination;
    engine::Ref<engine::GameObject> enemy;
    bool isLastPoint = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
