#pragma once
// Traffic: the controller of the town's traffic cars. Traffic spawns and drives its cars around
// the vehicle named in `player`; the game points it at whatever the player drives and switches
// the controller's object on and off with the run.
//
// Rules it keeps:
//   - It is data until the traffic package lands: the traffic cars, road nodes and their driving
//     come with that package. This class is deliberately empty apart from `player`, so the level
//     start can already wire it and scenes can already carry it.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace engine {

template <typename T>
class Schema;

class TrafficController final : public Behaviour {
public:
    static void Describe(Schema<TrafficController>& s);

    // The vehicle traffic spawns around; empty until a run has a vehicle.
    Ref<GameObject> player;
};

}  // namespace engine
