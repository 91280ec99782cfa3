#pragma once
// Traffic: a traffic car. It drives its object along the road nodes in its lane as a kinematic
// body, slows and stops for what is in front of it (a car, the player, a pedestrian), turns at
// crossings and sounds its horn when held up for long. A hard knock turns it into a dynamic body
// that rolls where it was pushed and drives no more until it is placed again.
//
// Rules it keeps:
//   - The travel label says which way along the chain it goes: "PreviousPoint" along the
//     `nextNode` links (it came from the previous node), "NextPoint" along the `previousNode`
//     links. When it starts running it takes its next node from the label; at each node it goes
//     on along the chain or turns into one of the node's branches, never back where it came from
//     unless the road ends there.
//   - On a two-way road it keeps the node's width to the right of the centre line; on a one-way
//     road it keeps to the centre line.
//   - A node whose next (or previous) node is missing ends the route: the car stops and its object
//     is deactivated, so its spawner can place it again; the node is named in one warning.
//   - Status 4 chases: `nextNode` is then whatever it chases, not a road node.
//   - It looks ahead with a ray from each corner of its front in turn, on `obstacleMask`,
//     triggers included (pedestrians are trigger capsules).
//   - Held up by traffic cars alone for `giveUpSeconds`, it drives through them for 3 s: cars
//     waiting for each other at a crossing would wait for ever, and traffic cars never touch.
//   - Farther than `farDistance` from the controller's player (with none, from its `viewer`) it
//     drives on every other fixed step only, twice as far each time: most of the traffic is far
//     off, and its steps (a look ahead, a move its body follows) are most of what traffic costs a
//     frame. 0: every step; a car chasing (status 4) steps every time.
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

#include <string>
#include <vector>

namespace engine {

template <typename T>
class Schema;
class AudioSource;
class RoadNode;
struct Collision;

class TrafficVehicle final : public Behaviour {
public:
    static void Describe(Schema<TrafficVehicle>& s);
    static constexpr int kChasing = 4;
    static constexpr int kRightLane = 2;
    static constexpr int kLeftLane = 3;

    int status = 0;
    Ref<Transform> currentNode;
    Ref<Transform> nextNode;
    int laneSide = kRightLane;
    std::string travel = "PreviousPoint";

    float cruiseSpeed = 9;      // metres a second
    float turnSpeed = 4.5f;     // through a crossing
    float acceleration = 3;     // metres a second squared
    float braking = 9;
    float yawRate = 70;         // degrees a second at most
    float lookAhead = 16;       // metres ahead it watches
    float stopGap = 3;          // metres it keeps to what it stops behind
    float arriveRadius = 3;     // metres from a node's lane point that count as there
    float hornAfter = 6;        // seconds held up before the horn
    float giveUpSeconds = 10;   // seconds held up by traffic cars alone before it drives through
    float crashSpeed = 4;       // metres a second of a knock that makes it a loose body
    int obstacleMask = (1 << 8) | (1 << 9) | (1 << 10);  // Vehicle, Traffic, Pedestrian
    float farDistance = 60;     // metres from the player beyond which it steps at half the rate

    // What it is doing, for checks and the horn.
    float speed = 0;
    bool blocked = false;
    float blockedSeconds = 0;
    bool crashed = false;
    int hornCount = 0;
    float travelled = 0;  // metres driven since it was placed

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const Collision& collision) override;

    // The traffic cars running now, in the order they started.
    static const std::vector<TrafficVehicle*>& Running();

private:
    bool fresh_ = true;
    Ref<Transform> cameFrom_;
    float halfLength_ = 2;
    float halfWidth_ = 0.9f;
    float lane_ = 0;
    float hornedAt_ = 0;
    int side_ = 0;
    float clearSide_[2] = {16, 16};
    bool trafficAhead_[2] = {false, false};  // what each corner's ray met is a traffic car
    double passUntil_ = 0;                   // traffic cars are not looked at until then
    bool waited_ = false;                    // far off, it let the last step go by

    bool Far() const;

    void TakeFirstNext();
    void RecordPlacement();
    bool Advance(RoadNode& reached);
    void EndRoute(RoadNode& broken, const char* which);
    float ClearAhead(const Vec3& forward);
    void Crash(const Vec3& velocity);
};

}  // namespace engine
