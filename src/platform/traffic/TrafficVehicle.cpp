/*
 * Drives cars along the road nodes in fixed steps. The first step after enabling notes how close
 * the car was placed to others and picks the next node; later steps steer towards a lane point
 * beside that node, fit the speed to the free road ahead and move the transform. On reaching the
 * point, Advance draws the next way, and a route that cannot go on switches the object off. A
 * chasing car heads straight for the transform in nextNode instead. A crash hands the car to its
 * rigid body until it is enabled again.
 */
#include "platform/traffic/TrafficVehicle.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Schema.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/RoadNode.h"
#include "platform/traffic/TrafficController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <random>

namespace engine {
namespace {

std::vector<TrafficVehicle*>& Registry() {
    static std::vector<TrafficVehicle*> running;
    return running;
}

// Turns are drawn from one sequence for every car, so a run with the same start drives the same.
std::minstd_rand& Turns() {
    static std::minstd_rand turns{20211};
    return turns;
}

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

Vec3 FlatDirection(Vec3 from, Vec3 to) {
    const Vec3 d = Flat(to - from);
    const float length = glm::length(d);
    return length > 1e-4f ? d / length : Vec3(0, 0, 0);
}

// Which way along the chain a car goes from A on to its neighbour B: the way B's own links
// carry on away from A (so a dead end whose next and previous are one node turns the car round).
bool ForwardTowards(const RoadNode& a, const RoadNode& b) {
    if (NodeOf(b.previousNode) == &a) return true;
    if (NodeOf(b.nextNode) == &a) return false;
    // When B links back to A neither way, as a branch may, only A's own next link makes it
    // forward; Advance therefore refuses such a branch if B is one way.
    return NodeOf(a.nextNode) == &b;
}

// Broken nodes are named once each, however many cars run into them.
bool FirstWarning(const RoadNode& node) {
    static std::vector<ObjectId> warned;
    const ObjectId id = node.GetGameObject().Id();
    if (std::find(warned.begin(), warned.end(), id) != warned.end()) return false;
    warned.push_back(id);
    return true;
}

}  // namespace

void TrafficVehicle::Describe(Schema<TrafficVehicle>& s) {
    s.Field("status", &TrafficVehicle::status)
        .Field("currentNode", &TrafficVehicle::currentNode)
        .Field("nextNode", &TrafficVehicle::nextNode)
        .Field("laneSide", &TrafficVehicle::laneSide)
        .Field("travel", &TrafficVehicle::travel)
        .Field("cruiseSpeed", &TrafficVehicle::cruiseSpeed)
        .Field("turnSpeed", &TrafficVehicle::turnSpeed)
        .Field("acceleration", &TrafficVehicle::acceleration)
        .Field("braking", &TrafficVehicle::braking)
        .Field("yawRate", &TrafficVehicle::yawRate)
        .Field("lookAhead", &TrafficVehicle::lookAhead)
        .Field("stopGap", &TrafficVehicle::stopGap)
        .Field("arriveRadius", &TrafficVehicle::arriveRadius)
        .Field("hornAfter", &TrafficVehicle::hornAfter)
        .Field("giveUpSeconds", &TrafficVehicle::giveUpSeconds)
        .Field("crashSpeed", &TrafficVehicle::crashSpeed)
        .Field("obstacleMask", &TrafficVehicle::obstacleMask)
        .Field("farDistance", &TrafficVehicle::farDistance)
        .Field("speed", &TrafficVehicle::speed)
        .Field("blocked", &TrafficVehicle::blocked)
        .Field("blockedSeconds", &TrafficVehicle::blockedSeconds)
        .Field("crashed", &TrafficVehicle::crashed)
        .Field("hornCount", &TrafficVehicle::hornCount)
        .Field("travelled", &TrafficVehicle::travelled);
}

const std::vector<TrafficVehicle*>& TrafficVehicle::Running() { return Registry(); }

void TrafficVehicle::Awake() {
    if (const auto* box = GetGameObject().GetComponent<BoxCollider>()) {
        halfLength_ = box->size.z * 0.5f;
        halfWidth_ = box->size.x * 0.5f;
    }
}

// Clears what an earlier use left behind, such as a crash or a remembered obstacle, so a reused
// car starts from rest under its own steering. Making the body kinematic undoes the handover in
// Crash.
void TrafficVehicle::OnEnable() {
    fresh_ = true;
    crashed = false;
    blocked = false;
    blockedSeconds = 0;
    speed = 0;
    travelled = 0;
    cameFrom_ = {};
    clearSide_[0] = clearSide_[1] = lookAhead;
    trafficAhead_[0] = trafficAhead_[1] = false;
    passUntil_ = 0;
    waited_ = false;
    if (auto* body = GetGameObject().GetComponent<Rigidbody>()) {
        body->isKinematic = true;
        body->useGravity = false;
    }
    std::vector<TrafficVehicle*>& running = Registry();
    if (std::find(running.begin(), running.end(), this) == running.end()) running.push_back(this);
}

void TrafficVehicle::OnDisable() {
    std::vector<TrafficVehicle*>& running = Registry();
    running.erase(std::remove(running.begin(), running.end(), this), running.end());
}

void TrafficVehicle::TakeFirstNext() {
    RoadNode* current = NodeOf(currentNode);
    if (!current || status == kChasing) return;
    // "PreviousPoint" in travel means that the car follows the next links; a one-way road ignores
    // the stored value and goes forward.
    const bool forward = current->TwoWay() ? travel == "PreviousPoint" : true;
    RoadNode* next = current->Along(forward);
    if (!next) {
        EndRoute(*current, forward ? "nextNode" : "previousNode");
        return;
    }
    nextNode = next->GetGameObject().GetTransform();
    travel = forward ? "PreviousPoint" : "NextPoint";
    laneSide = forward ? kRightLane : kLeftLane;
    lane_ = current->TwoWay() ? current->width : 0;
}

// Takes the flat distance between centres, to the other enabled cars and to an active player, and
// only lowers the stored minimum. As this waits for the first step, a position set just after
// enabling is the one measured.
void TrafficVehicle::RecordPlacement() {
    TrafficController* controller = TrafficController::instance;
    if (!controller) return;
    const Vec3 at = GetGameObject().GetTransform().Position();
    float closest = controller->closestPlacement;
    for (const TrafficVehicle* other : Registry()) {
        if (other == this) continue;
        closest = std::min(closest, glm::length(Flat(other->GetGameObject().GetTransform().Position() - at)));
    }
    if (GameObject* player = controller->player.Get(); player && player->ActiveInHierarchy()) {
        closest = std::min(closest, glm::length(Flat(player->GetTransform().Position() - at)));
    }
    controller->closestPlacement = closest;
}

void TrafficVehicle::EndRoute(RoadNode& broken, const char* which) {
    if (FirstWarning(broken)) {
        Log::Warning("[traffic] road node '", broken.GetGameObject().Path(), "' has no ", which,
                     ": the cars that reach it stop there and are taken off the road");
    }
    speed = 0;
    // The car is off from here on, so callers must stop: Advance reports it by false, and
    // FixedUpdate checks the active state after TakeFirstNext.
    GetGameObject().SetActive(false);
}

// Both links must exist even if a branch would offer a way on, otherwise the route ends here. On
// success the reached node becomes current and the chosen way next.
bool TrafficVehicle::Advance(RoadNode& reached) {
    if (!reached.Along(true)) {
        EndRoute(reached, "nextNode");
        return false;
    }
    if (!reached.Along(false)) {
        EndRoute(reached, "previousNode");
        return false;
    }
    RoadNode* from = NodeOf(cameFrom_);
    if (!from) from = NodeOf(currentNode);
    const Vec3 here = reached.GetGameObject().GetTransform().Position();
    const Vec3 heading = from ? FlatDirection(from->GetGameObject().GetTransform().Position(), here)
                              : Flat(GetGameObject().GetTransform().Forward());

    struct Way {
        RoadNode* node;
        bool forward;
    };
    std::array<Way, 8> ways{};
    std::size_t count = 0;
    auto offer = [&](RoadNode* node) {
        // Leaving out the node the car came from rules out a turn back while another way exists.
        if (!node || node == &reached || node == from || count == ways.size()) return;
        const bool forward = ForwardTowards(reached, *node);
        if (!node->TwoWay() && !forward) return;
        for (std::size_t i = 0; i < count; ++i) {
            // A node named both as a link and as a branch counts once, or it would get a double
            // share of the random draw.
            if (ways[i].node == node) return;
        }
        ways[count++] = {node, forward};
    };
    offer(reached.Along(true));
    if (reached.TwoWay()) offer(reached.Along(false));
    for (const Ref<Transform>& branch : reached.branches) offer(NodeOf(branch));
    if (count == 0) {
        if (!from || !from->TwoWay()) {
            EndRoute(reached, "way on");
            return false;
        }
        ways[count++] = {from, ForwardTowards(reached, *from)};  // the road ends here: turn round
    }

    // Straight on half the time, else any way at random.
    std::size_t pick = 0;
    float best = -2;
    for (std::size_t i = 0; i < count; ++i) {
        const float along = glm::dot(heading, FlatDirection(here, ways[i].node->GetGameObject().GetTransform().Position()));
        if (along > best) {
            best = along;
            pick = i;
        }
    }
    // The even draw includes the straight way too: with three ways, it ends up chosen with 1/2 +
    // 1/2 * 1/3 = 2/3, and each other with 1/6.
    if (count > 1 && std::uniform_int_distribution<int>(0, 1)(Turns()) == 1) {
        pick = static_cast<std::size_t>(std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(Turns()));
    }
    const Way way = ways[pick];
    cameFrom_ = reached.GetGameObject().GetTransform();
    currentNode = reached.GetGameObject().GetTransform();
    nextNode = way.node->GetGameObject().GetTransform();
    travel = way.forward ? "PreviousPoint" : "NextPoint";
    laneSide = way.forward ? kRightLane : kLeftLane;
    // A leg keeps the lane offset only when both ends are two-way; otherwise the car drives on the
    // centre line.
    lane_ = reached.TwoWay() && way.node->TwoWay() ? reached.width : 0;
    return true;
}

float TrafficVehicle::ClearAhead(const Vec3& forward) {
    auto* physics = dynamic_cast<PhysicsWorld*>(GetWorld().Plugged(World::Slot::Physics));
    if (!physics) return lookAhead;
    // One corner's ray a step, the corners in turn: a step is 20 ms, so each side is looked at
    // every 40 ms, a third of a metre at cruising speed (far off, every 80 ms).
    Transform& t = GetGameObject().GetTransform();
    const Vec3 right = glm::cross(kUp, forward);
    const Vec3 nose = t.Position() + forward * (halfLength_ + 0.1f) + Vec3(0, 0.3f, 0);
    // Flipping the side before the ray leaves the other corner's last result in place, and the
    // smaller of the two is returned, so one answer mixes this step with an earlier one.
    side_ = 1 - side_;
    RaycastHit hit;
    clearSide_[side_] = lookAhead;
    trafficAhead_[side_] = false;
    if (physics->Raycast(nose + right * (halfWidth_ * (side_ ? 0.8f : -0.8f)), forward, lookAhead, hit,
                         static_cast<std::uint32_t>(obstacleMask), true) &&
        hit.object && &hit.object->GetTransform().Root() != &t.Root()) {
        const bool traffic = hit.object->GetTransform().Root().GetGameObject().GetComponent<TrafficVehicle>() != nullptr;
        // While the car is driving on through a jam, other traffic cars are ignored but any other
        // obstacle still counts.
        if (!traffic || Time().Seconds() >= passUntil_) {
            clearSide_[side_] = hit.distance;
            trafficAhead_[side_] = traffic;
        }
    }
    return std::min(clearSide_[0], clearSide_[1]);
}

bool TrafficVehicle::Far() const {
    const TrafficController* controller = TrafficController::instance;
    if (!(farDistance > 0) || status == kChasing || !controller) return false;
    const Transform* from = nullptr;
    if (const GameObject* player = controller->player.Get(); player && player->ActiveInHierarchy()) {
        from = &player->GetTransform();
    } else {
        from = controller->viewer.Get();
    }
    if (!from) return false;
    const Vec3 d = Flat(from->Position() - GetGameObject().GetTransform().Position());
    return glm::dot(d, d) > farDistance * farDistance;
}

void TrafficVehicle::FixedUpdate() {
    if (crashed) return;
    Transform& t = GetGameObject().GetTransform();
    if (fresh_) {
        fresh_ = false;
        RecordPlacement();
        TakeFirstNext();
        if (!GetGameObject().ActiveInHierarchy()) return;
    }
    float dt = Time().Delta();
    // A far car skips one step and makes up for it in the next with twice the time, 0.04 seconds
    // for two steps of 0.02, so it covers the same ground on average.
    if (waited_) {
        waited_ = false;
        dt *= 2;
    } else if (Far()) {
        waited_ = true;
        return;
    }
    Vec3 target;
    if (status == kChasing) {
        Transform* chased = nextNode.Get();
        if (!chased) return;
        target = chased->Position();
    } else {
        RoadNode* to = NodeOf(nextNode);
        RoadNode* at = NodeOf(currentNode);
        if (!to || !at) {
            if (at) EndRoute(*at, travel == "PreviousPoint" ? "nextNode" : "previousNode");
            return;
        }
        const Vec3 from = at->GetGameObject().GetTransform().Position();
        const Vec3 node = to->GetGameObject().GetTransform().Position();
        // Up crossed with the direction of travel points right, so a car heading along +z with a
        // lane of 3.5 aims 3.5 metres to +x of the node; in the other direction the offset falls
        // on the opposite side.
        target = node + glm::cross(kUp, FlatDirection(from, node)) * lane_;
        const Vec3 toTarget = Flat(target - t.Position());
        const float distance = glm::length(toTarget);
        // A car that turns too slowly could circle a point it missed, so a target behind it within
        // three arrive radii counts as reached.
        const bool passed = distance < arriveRadius * 3 && glm::dot(toTarget, t.Forward()) < 0;
        if (distance < arriveRadius || passed) {
            if (!Advance(*to)) return;
            return;  // the new target is steered for from the next step
        }
    }

    // Steer towards the target, no faster than the yaw rate.
    Vec3 forward = Flat(t.Forward());
    if (glm::length(forward) < 1e-4f) forward = kForward;
    forward = glm::normalize(forward);
    const Vec3 wanted = FlatDirection(t.Position(), target);
    float turn = 0;
    if (glm::length(wanted) > 0) {
        const float angle = std::atan2(glm::cross(forward, wanted).y, glm::dot(forward, wanted));
        const float most = glm::radians(yawRate) * dt;
        turn = std::clamp(angle, -most, most);
        forward = glm::normalize(glm::angleAxis(turn, kUp) * forward);
        // From here turn holds the whole angle to the target rather than the part turned in this
        // step, so the 20-degree test below sees how sharp the bend is.
        turn = std::abs(angle);
    }

    // Cruise, slow through turns, stop short of what is ahead.
    float wantedSpeed = turn > glm::radians(20.0f) ? turnSpeed : cruiseSpeed;
    const float clear = ClearAhead(forward);
    const bool heldUp = clear < lookAhead;
    if (heldUp) {
        // The wanted speed in metres a second equals the room in metres: 8 clear with a stopGap of
        // 3 gives at most 5, easing down as the gap shrinks. Below 0.3 it becomes a full stop
        // instead of an endless creep.
        const float room = clear - stopGap;
        wantedSpeed = std::min(wantedSpeed, room < 0.3f ? 0.0f : room);
    }
    speed = wantedSpeed > speed ? std::min(wantedSpeed, speed + acceleration * dt) : std::max(wantedSpeed, speed - braking * dt);
    blocked = heldUp && speed < 0.3f;
    blockedSeconds = blocked ? blockedSeconds + dt : 0;
    // Cars that wait for each other at a crossing would wait for ever: one held up by traffic
    // alone for long drives on through it for a while (traffic cars never touch).
    if (blocked && blockedSeconds >= giveUpSeconds && (trafficAhead_[0] || trafficAhead_[1]) &&
        !(clearSide_[0] < lookAhead && !trafficAhead_[0]) && !(clearSide_[1] < lookAhead && !trafficAhead_[1])) {
        passUntil_ = Time().Seconds() + 3;
        blockedSeconds = 0;
    }
    // The second test spaces the horn: with hornAfter at 4 it sounds after 4 seconds of waiting,
    // and then at most once in 4 seconds.
    if (blocked && blockedSeconds >= hornAfter && Time().Seconds() - hornedAt_ >= hornAfter) {
        hornedAt_ = static_cast<float>(Time().Seconds());
        ++hornCount;
        if (auto* horn = GetGameObject().GetComponent<AudioSource>()) horn->Play();
    }
    const float step = speed * dt;
    travelled += step;
    // The direction has no height part, so the car keeps the height it was placed at and stays
    // level.
    t.SetPositionAndRotation(t.Position() + forward * step, LookRotation(forward));
}

void TrafficVehicle::Crash(const Vec3& velocity) {
    crashed = true;
    speed = 0;
    if (auto* body = GetGameObject().GetComponent<Rigidbody>()) {
        body->isKinematic = false;
        body->useGravity = true;
        body->SetVelocity(velocity);
    }
}

void TrafficVehicle::OnCollisionEnter(const Collision& collision) {
    if (crashed || collision.relativeSpeed < crashSpeed) return;
    // The speed is read here before Crash sets it to zero. At 10 metres a second and a relative
    // speed of 8, a level car leaves with 10 forward plus 4 along the contact normal.
    Crash(Flat(GetGameObject().GetTransform().Forward()) * speed + collision.normal * (collision.relativeSpeed * 0.5f));
}

}  // namespace engine

ENGINE_REGISTER(engine::TrafficVehicle)
