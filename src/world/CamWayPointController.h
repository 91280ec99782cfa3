#pragma once
// One waypoint of the flying camera's route: a trigger zone that, when the camera (tagged
// "CinematicCam") flies in, sends it on to the next waypoint, or ends the flight at the last.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace game {

class CamWayPointController final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<CamWayPointController>& s);

    engine::Ref<engine::GameObject> cinematicCam;
    engine::Ref<engine::GameObject> nextDestinationPoint;
    bool isLastDestination = false;

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
