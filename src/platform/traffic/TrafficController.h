#pragma once
// Traffic: the scene's traffic controller. It holds what traffic is made of (the templates of the
// traffic cars, the chase cars and the pedestrians), how much of it there may be, how much there is
// now, and the vehicle traffic lives around (`player`). A spawner clones the templates and keeps
// the counts; the cars (TrafficVehicle) and walkers (TrafficPedestrian) read the rest.
//
// Rules it keeps:
//   - One controller per scene, published as `instance` while it is awake.
//   - It counts nothing by itself: the current counts are the spawner's to raise and lower.
//   - A pedestrian knocked down by `player` runs `onPedestrianHit` once, so a scene can wire the
//     hit to whatever keeps its tally.
//   - `closestPlacement` and the peaks are what a run can check afterwards: the smallest gap
//     between a car as it was placed and any other car or the player, the most cars and walkers
//     counted at once.
#include "platform/assets/Assets.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/MethodCall.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <vector>

namespace engine {

template <typename T>
class Schema;

class TrafficController final : public Behaviour {
public:
    static void Describe(Schema<TrafficController>& s);
    static inline TrafficController* instance = nullptr;

    std::vector<Ref<GameObject>> templates;       // traffic cars
    std::vector<Ref<GameObject>> chaseTemplates;  // cars that chase the player
    std::vector<Ref<GameObject>> humanTemplates;  // pedestrians
    int maxVehicles = 20;
    int maxHumans = 30;
    int currentVehicles = 0;
    int currentChaseVehicles = 0;
    int currentHumans = 0;

    // The vehicle traffic spawns around; empty until a run has a vehicle.
    Ref<GameObject> player;
    // Where the traffic is seen from while there is no player (the camera its spawner rides on):
    // a car's distance, for its rate of steps, is measured from the player, else from this.
    Ref<Transform> viewer;

    // The material the road surfaces are drawn in: a road node must stand over one of them.
    Ref<Material> roadMaterial;
    // How far a walker's goals are from the road's centre line beyond the lane offset: the middle
    // of the pavement.
    float pavementOffset = 5;
    std::vector<MethodCall> onPedestrianHit;

    float closestPlacement = 1e9f;
    int peakVehicles = 0;
    int peakHumans = 0;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;
};

}  // namespace engine
