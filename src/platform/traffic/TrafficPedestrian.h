#pragma once
// Traffic: a pedestrian. It walks its object over the navigation mesh (a NavAgent on the same
// object) from one pavement point to the next, each drawn beside a road node near it, and is
// knocked down when a vehicle strikes it.
//
// Rules it keeps:
//   - Its goals lie the lane offset plus the controller's `pavementOffset` to either side of a
//     road node's centre line, within `walkRadius` of where it stands.
//   - It is struck when a vehicle's collider enters its trigger capsule at `hitSpeed` or more (the
//     capsule needs no body of its own: the vehicles have theirs): it
//     falls flat, stops walking and touches nothing more. A strike by the controller's `player`
//     runs the controller's `onPedestrianHit` once.
//   - Taken off and placed again (a spawner's pool), it stands, walks and can be struck anew.
//   - Its agent does not steer round the others ahead of time and walks its path's corners
//     without shortcuts (NavAgent `avoidance` and `optimizePath` off): the crowd still keeps the
//     walkers apart, and its costly steering is kept for the agents that matter (the player on
//     foot, the police, the thieves).
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace engine {

template <typename T>
class Schema;
class Collider;

class TrafficPedestrian final : public Behaviour {
public:
    static void Describe(Schema<TrafficPedestrian>& s);

    float walkRadius = 60;  // metres round it that its next goal is drawn from
    float hitSpeed = 2;     // metres a second of the striking vehicle
    bool knockedDown = false;
    bool hitByPlayer = false;
    Vec3 goal{0, 0, 0};

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;

    // Falls flat away from POINT; HITBYPLAYER reports the hit.
    void KnockDown(const Vec3& point, bool byPlayer);

private:
    bool started_ = false;

    bool PickGoal();
};

}  // namespace engine
