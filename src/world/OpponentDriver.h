#pragma once
// Drives a racing opponent along its route: after `startSeconds` it steers its vehicle at each
// waypoint in turn, at `cruiseThrottle`, easing off in sharp turns, and holds its heading past the
// last one (the finish stops it). It drives through the vehicle's code inputs only, so the
// player's buttons never steer it (its controller does not read them).
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

#include <vector>

namespace game {

class OpponentDriver final : public engine::Behaviour {
public:
    static void Describe(engine::Schema<OpponentDriver>& s);

    std::vector<engine::Ref<engine::GameObject>> waypoints;
    float startSeconds = 0;      // scaled time on the line before it goes
    float reachDistance = 8;     // metres: close enough to a waypoint to make for the next
    float cruiseThrottle = 1;
    float fullLockDegrees = 30;  // a waypoint this far off the nose turns the wheel fully
    int current = 0;             // the waypoint it makes for

    void FixedUpdate() override;

private:
    float waited_ = 0;
};

}  // namespace game
