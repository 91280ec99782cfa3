#include "autopilot/Pilot.h"

#include "autopilot/BotInput.h"

#include "platform/character/Character.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/nav/Nav.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autopilot {
namespace {

constexpr float kKmh = 3.6f;
constexpr float kSteerRate = 4;         // full locks a second, as the vehicle turns its wheels
constexpr float kSteerBand = 0.08f;     // how near the wheel is held to where it is wanted
constexpr float kFullLockDegrees = 22;  // an aim this far off turns the wheel to its lock
constexpr float kBrakeMs2 = 5;          // what the bot plans to brake with (the vehicles manage 8)
constexpr float kStuckSeconds = 1.5f;
constexpr float kReverseSeconds = 1.4f;
constexpr float kStopGap = 7;           // metres kept to what stands ahead
constexpr float kSharpTurnKmh = 32;     // through a turn of more than 60 degrees (a crossing's corner)
constexpr float kTurnKmh = 45;          // through one of 25 to 60
constexpr float kTurnRoundMetres = 40;  // what a turn round on the road costs, as a length of road
constexpr float kCruiseShare = 1.15f;   // of the vehicle's top speed: its own top, and the nitro beyond it
constexpr float kInsideMargin = 0.5f;   // metres inside a zone's edges that count as standing in it
constexpr float kBackRoundSeconds = 1.5f;
constexpr float kForwardSeconds = 2;    // forward at least this long before backing round again
constexpr float kTightRadius = 9;       // metres: nearer than this a target off to the side is backed round to
constexpr float kBlockedSeconds = 2;    // held up this long, it goes round
constexpr float kPassSeconds = 5;
constexpr float kBackOffSeconds = 1.2f;
constexpr float kPassOffset = 4;        // metres to the side of the route
constexpr float kPassGap = 2.5f;        // what it keeps to things while going round them
constexpr float kPassKmh = 15;
constexpr float kVehicleHalfWidth = 1.1f;
// What a vehicle cannot drive through: everything but zones, road nodes, trees' crowns and what
// moves (vehicles, traffic, pedestrians).
constexpr std::uint32_t kWallMask = ~((1u << 8) | (1u << 9) | (1u << 10) | (1u << 12) | (1u << 17) | (1u << 19));
constexpr float kWayInSlack = 1.5f;     // a walk into a place must end this near it
constexpr float kOnRoad = 8;            // a target this near a road's centre line is on it
constexpr float kExitSlack = 40;        // roads this much further than the nearest may still lead in
// What the bot slows for: vehicles, traffic and pedestrians (layers 8, 9, 10).
constexpr std::uint32_t kAheadMask = (1u << 8) | (1u << 9) | (1u << 10);

engine::Vec3 Flatten(engine::Vec3 v) {
    v.y = 0;
    const float length = glm::length(v);
    return length > 1e-5f ? v / length : engine::Vec3(0, 0, 1);
}

// Degrees from the vehicle's heading to TO, positive to its right.
float Bearing(const engine::Transform& pose, engine::Vec3 to) {
    const engine::Vec3 d = Flatten(to - pose.Position());
    const engine::Vec3 forward = Flatten(pose.Forward());
    const engine::Vec3 right = Flatten(pose.Right());
    return glm::degrees(std::atan2(glm::dot(d, right), glm::dot(d, forward)));
}

// Degrees the route turns at corner B (from A through B to C).
float Turn(engine::Vec3 a, engine::Vec3 b, engine::Vec3 c) {
    const engine::Vec3 in = Flatten(b - a);
    const engine::Vec3 out = Flatten(c - b);
    return glm::degrees(std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f)));
}

// Whether OBJECT is VEHICLE or a part of it.
bool PartOf(const engine::GameObject* object, const engine::GameObject& vehicle) {
    for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent()) {
        if (t == &vehicle.GetTransform()) return true;
    }
    return false;
}

// The speed (m/s) from which braking at kBrakeMs2 comes down to END m/s within DISTANCE.
float ReachableSpeed(float end, float distance) { return std::sqrt(end * end + 2 * kBrakeMs2 * std::max(0.0f, distance)); }

}  // namespace

engine::Vec3 ZoneCentre(const engine::GameObject& zone) {
    if (const auto* box = zone.GetComponent<engine::BoxCollider>()) return zone.GetTransform().TransformPoint(box->center);
    return zone.GetTransform().Position();
}

bool InsideZone(const engine::GameObject& body, const engine::GameObject& zone, float margin) {
    const auto* box = zone.GetComponent<engine::BoxCollider>();
    if (!box) return Flat(body.GetTransform().Position(), zone.GetTransform().Position()) < margin;
    const engine::Vec3 local = zone.GetTransform().InverseTransformPoint(body.GetTransform().Position()) - box->center;
    return std::abs(local.x) <= box->size.x * 0.5f - margin && std::abs(local.z) <= box->size.z * 0.5f - margin;
}

PilotStatus Pilot::ParkOn(engine::GameObject& vehicle, const engine::GameObject& zone, DriveOptions options) {
    // Standing inside it is what counts: stay there, on the brake, whatever is filling.
    if (InsideZone(vehicle, zone, kInsideMargin)) {
        Hold(vehicle);
        return PilotStatus::Arrived;
    }
    options.stop = true;
    options.arriveRadius = std::min(options.arriveRadius, 1.2f);
    return Drive(vehicle, ZoneCentre(zone), options);
}

void Pilot::Reset() {
    route_.clear();
    leg_ = 0;
    routeVehicle_ = nullptr;
    stuckSince_ = -1;
    reverseUntil_ = -1;
    blockedSince_ = -1;
    passUntil_ = -1;
    unreachable_ = false;
    walkPath_.clear();
    walkLeg_ = 0;
}

const RoadGraph& Pilot::Roads() {
    if (!roadsRead_ || roads_.Empty()) {
        roads_ = RoadGraph::FromRoadNodes();
        roadsRead_ = true;
    }
    return roads_;
}

bool Pilot::Passing() const { return world_.Time().Seconds() < passUntil_; }

void Pilot::Release() {
    for (const char* key : {"W", "A", "S", "D", "F"}) input_.Hold(key, false);
}

void Pilot::Plan(engine::Vec3 from, engine::Vec3 heading, engine::Vec3 target, bool offRoad) {
    route_.clear();
    unreachable_ = false;
    if (offRoad) {
        route_ = {target};
    } else if (const RoadGraph& roads = Roads(); roads.NearestRoad(target).distance > kOnRoad) {
        // A place off the roads (a station's bay inside its walls) is driven into from the nearest
        // road whose straight way in is open to a vehicle's width; failing that, along the walkable
        // mesh's way from whichever nearby road gives the shortest one.
        const engine::NavWorld* nav = engine::NavWorld::Of(world_);
        const engine::NavMesh* mesh = nav ? nav->Mesh() : nullptr;
        auto* physics = dynamic_cast<engine::PhysicsWorld*>(world_.Plugged(engine::World::Slot::Physics));
        float best = std::numeric_limits<float>::infinity();
        std::vector<engine::Vec3> way;
        const float nearest = roads.NearestRoad(target).distance;
        for (const RoadGraph::RoadPoint& exit : roads.NearestRoads(target, 4)) {
            if (exit.distance > nearest + kExitSlack) break;
            const engine::Vec3 start(exit.point.x, 1.2f, exit.point.z);
            const engine::Vec3 towards = Flatten(target - exit.point);
            engine::RaycastHit hit;
            if (physics && !physics->SphereCast(start, kVehicleHalfWidth, towards, std::max(0.0f, exit.distance - 1), hit, kWallMask)) {
                way = {exit.point, target};
                break;
            }
            std::vector<engine::Vec3> corners;
            bool complete = false;
            if (!mesh || !mesh->FindPath(exit.point, target, corners, &complete) || !complete) continue;
            // A walk that ends short of the target (held off by the walls round it) is no way in.
            if (corners.empty() || Flat(corners.back(), target) > kWayInSlack) continue;
            float length = 0;
            for (std::size_t i = 1; i < corners.size(); ++i) length += Flat(corners[i - 1], corners[i]);
            if (length < best) {
                best = length;
                way = corners;
            }
        }
        if (!way.empty()) {
            route_ = roads.Plan(from, way.front(), heading, kTurnRoundMetres);
            if (!route_.empty()) route_.pop_back();  // the road point itself comes first in WAY
            route_.insert(route_.end(), way.begin(), way.end());
            route_.back() = target;
        } else if (mesh) {
            unreachable_ = true;
            trouble_ = "no way in from any road near it";
        } else {
            route_ = roads.Plan(from, target, heading, kTurnRoundMetres);
            trouble_ = "no walkable mesh to find the way in";
        }
    } else {
        route_ = roads.Plan(from, target, heading, kTurnRoundMetres);
    }
    if (route_.empty() && !unreachable_) {
        unreachable_ = !roads_.Empty();
        route_ = {target};
        trouble_ = "no road leads there";
    }
    leg_ = 0;
    routeTarget_ = target;
    planFrom_ = from;
}

engine::Vec3 Pilot::AimPoint(engine::Vec3 from, float lookahead) {
    // Legs already passed are left: a point is passed once the vehicle is near it, or beyond the
    // line through it that halves its turn (from the point before it to the point after it).
    while (leg_ + 1 < route_.size()) {
        const engine::Vec3 a = route_[leg_];
        const engine::Vec3 before = leg_ == 0 ? planFrom_ : route_[leg_ - 1];
        const engine::Vec3 in = Flat(before, a) > 0.5f ? Flatten(a - before) : Flatten(route_[leg_ + 1] - a);
        const engine::Vec3 out = Flatten(route_[leg_ + 1] - a);
        const engine::Vec3 across = Flatten(in + out);
        const bool near = Flat(from, a) < std::max(4.0f, lookahead * 0.5f);
        const bool beyond = glm::dot(across, engine::Vec3(from.x - a.x, 0, from.z - a.z)) > 0 && Flat(from, a) < 30;
        if (!near && !beyond) break;
        ++leg_;
    }
    // Walk LOOKAHEAD along the route from the vehicle's nearest point on its current leg.
    engine::Vec3 at = from;
    float left = lookahead;
    for (std::size_t i = leg_; i < route_.size(); ++i) {
        const float step = Flat(at, route_[i]);
        if (step >= left) return at + (route_[i] - at) * (left / step);
        left -= step;
        at = route_[i];
    }
    return route_.back();
}

float Pilot::ClearAhead(engine::GameObject& vehicle, float bearing, float reach) {
    auto* physics = dynamic_cast<engine::PhysicsWorld*>(world_.Plugged(engine::World::Slot::Physics));
    if (!physics || reach <= 0) return reach;
    const engine::Transform& pose = vehicle.GetTransform();
    // The rays look where the vehicle is turning to, half way.
    const float turn = glm::radians(std::clamp(bearing * 0.5f, -25.0f, 25.0f));
    const engine::Vec3 heading = Flatten(pose.Forward());
    const engine::Vec3 side = Flatten(pose.Right());
    const engine::Vec3 forward = Flatten(heading * std::cos(turn) + side * std::sin(turn));
    const engine::Vec3 right = Flatten(side * std::cos(turn) - heading * std::sin(turn));
    const float halfLength = 2.6f;
    float clear = reach;
    for (const float across : {-1.1f, -0.55f, 0.0f, 0.55f, 1.1f}) {
        const engine::Vec3 origin = pose.Position() + heading * halfLength + right * across + engine::Vec3(0, 0.6f, 0);
        engine::RaycastHit hit;
        if (!physics->Raycast(origin, forward, reach, hit, kAheadMask, true)) continue;
        if (PartOf(hit.object, vehicle)) continue;
        clear = std::min(clear, hit.distance);
    }
    return clear;
}

float Pilot::RemainingRoute(engine::Vec3 from) const {
    float left = 0;
    engine::Vec3 at = from;
    for (std::size_t i = leg_; i < route_.size(); ++i) {
        left += Flat(at, route_[i]);
        at = route_[i];
    }
    return left;
}

float Pilot::SideClear(engine::GameObject& vehicle, float side) {
    auto* physics = dynamic_cast<engine::PhysicsWorld*>(world_.Plugged(engine::World::Slot::Physics));
    if (!physics) return 0;
    const engine::Transform& pose = vehicle.GetTransform();
    const engine::Vec3 forward = Flatten(pose.Forward());
    const engine::Vec3 right = Flatten(pose.Right());
    const engine::Vec3 origin = pose.Position() + engine::Vec3(0, 0.6f, 0);
    const engine::Vec3 direction = Flatten(forward + right * side);
    engine::RaycastHit hit;
    // Anything solid counts here, walls and kerbs too: the way round must be open.
    if (!physics->Raycast(origin, direction, 15, hit, ~0u & ~(1u << 12) & ~(1u << 17), false)) return 15;
    if (PartOf(hit.object, vehicle)) return 15;
    return hit.distance;
}

void Pilot::Steer(float wanted, float dt) {
    int key = 0;
    if (wheel_ < wanted - kSteerBand) key = 1;
    else if (wheel_ > wanted + kSteerBand) key = -1;
    else if (std::abs(wanted) > 0.5f) key = wanted > 0 ? 1 : -1;  // near the lock, hold it
    input_.Hold("D", key > 0);
    input_.Hold("A", key < 0);
    const float step = kSteerRate * dt;
    wheel_ = std::clamp(static_cast<float>(key), wheel_ - step, wheel_ + step);
}

void Pilot::Hold(engine::GameObject& vehicle) {
    const auto* controller = vehicle.GetComponent<engine::VehicleController>();
    const float speed = controller ? controller->SpeedKmh() : 0;
    input_.Hold("W", false);
    input_.Hold("F", false);
    input_.Hold("S", speed > 2);
    Steer(0, static_cast<float>(world_.Time().UnscaledDelta()));
}

PilotStatus Pilot::Drive(engine::GameObject& vehicle, engine::Vec3 target, const DriveOptions& options) {
    const engine::Transform& pose = vehicle.GetTransform();
    const engine::Vec3 here = pose.Position();
    const auto* controller = vehicle.GetComponent<engine::VehicleController>();
    const float speed = controller ? controller->SpeedKmh() : 0;
    const float dt = static_cast<float>(world_.Time().Delta());
    const double now = world_.Time().Seconds();
    // Back at the wheel after a while away (a station's scene, a cut, on foot): whatever the
    // controls missed meanwhile is set straight first.
    const long long frame = static_cast<long long>(world_.Time().Frame());
    if (frame - lastDriveFrame_ > 2) input_.Unstick({"W", "A", "S", "D", "F"});
    lastDriveFrame_ = frame;
    if (routeVehicle_ != &vehicle || route_.empty() || Flat(target, routeTarget_) > 4) {
        Plan(here, Flatten(pose.Forward()), target, options.offRoad);
        routeVehicle_ = &vehicle;
        stuckSince_ = -1;
    }
    if (unreachable_) {
        Hold(vehicle);
        return PilotStatus::Unreachable;
    }
    const float distance = Flat(here, target);
    if (distance <= options.arriveRadius && (!options.stop || std::abs(speed) < 4)) {
        if (options.stop) Hold(vehicle);
        return PilotStatus::Arrived;
    }

    // Backing out of where it got stuck.
    if (now < reverseUntil_) {
        input_.Hold("W", false);
        input_.Hold("F", false);
        input_.Hold("S", true);
        Steer(reverseSteer_, dt);
        return PilotStatus::Moving;
    }

    const float ms = std::max(0.0f, speed) / kKmh;
    // Near a place to stop, the aim keeps close to the route, so the last turns are not cut.
    float lookahead = std::clamp(ms * 1.1f, 4.5f, 14.0f);
    if (options.stop) lookahead = std::min(lookahead, std::max(2.5f, RemainingRoute(here) * 0.4f));
    engine::Vec3 aim = AimPoint(here, lookahead);
    const bool passing = now < passUntil_;
    if (passing) {
        // Round what stood in the way: the aim moved to one side of the route for a while.
        const engine::Vec3 along = Flatten(aim - here);
        aim += engine::Vec3(along.z, 0, -along.x) * passSide_;
    }
    const float bearing = Bearing(pose, aim);
    // A target close beside or behind is inside the turning circle: back up with the wheel the
    // other way, which swings the nose round to it, then go on.
    // So is a way on that lies behind a slow vehicle (a turn round on the street it was handed back on).
    const float targetBearing = Bearing(pose, target);
    const bool tight = distance < kTightRadius && std::abs(targetBearing) > 75;
    const bool behind = std::abs(bearing) > 110 && speed < 15;
    if ((tight || behind) && now > reverseUntil_ + kForwardSeconds) {
        reverseUntil_ = now + kBackRoundSeconds;
        reverseSteer_ = (tight ? targetBearing : bearing) > 0 ? -1.0f : 1.0f;
        input_.Hold("W", false);
        input_.Hold("F", false);
        input_.Hold("S", true);
        Steer(reverseSteer_, dt);
        return PilotStatus::Moving;
    }
    Steer(std::clamp(bearing / kFullLockDegrees, -1.0f, 1.0f), dt);

    // How fast it may go: the cruise, the turns ahead, the stop at the end, what is in the way.
    // Flat out on the straights (the nitro taking it past the vehicle's top), up to the cruise asked for.
    const float cruiseKmh = std::min(options.cruiseKmh, controller && controller->topSpeedKmh > 0 ? controller->topSpeedKmh * kCruiseShare : options.cruiseKmh);
    float allowed = cruiseKmh / kKmh;
    float along = Flat(here, route_[std::min(leg_, route_.size() - 1)]);
    for (std::size_t i = leg_; i + 1 < route_.size() && along < 60; ++i) {
        const engine::Vec3 before = i == leg_ ? here : route_[i - 1];
        const float turn = Turn(before, route_[i], route_[i + 1]);
        const float cornerKmh = turn > 60 ? kSharpTurnKmh : turn > 25 ? kTurnKmh : cruiseKmh;
        allowed = std::min(allowed, ReachableSpeed(cornerKmh / kKmh, along - 3));
        along += Flat(route_[i], route_[i + 1]);
    }
    if (options.stop) allowed = std::min(allowed, ReachableSpeed(options.finalKmh / kKmh, distance - options.arriveRadius));
    else allowed = std::min(allowed, ReachableSpeed(options.finalKmh * 2 / kKmh, distance));
    if (std::abs(bearing) > 50) allowed = std::min(allowed, 12.0f / kKmh);
    const float clear = ClearAhead(vehicle, bearing, std::max(12.0f, ms * ms / (2 * kBrakeMs2) + kStopGap + 4));
    allowed = std::min(allowed, ReachableSpeed(0, clear - (passing ? kPassGap : kStopGap)));
    if (passing) allowed = std::min(allowed, kPassKmh / kKmh);
    const bool blocked = allowed < 0.5f;
    // Held up by something that does not move off (a parked vehicle, a walker standing in the road):
    // go round it on the side that is clear.
    if (blocked && std::abs(speed) < 1 && !passing) {
        if (blockedSince_ < 0) blockedSince_ = now;
        if (now - blockedSince_ > kBlockedSeconds) {
            passSide_ = SideClear(vehicle, 1) >= SideClear(vehicle, -1) ? kPassOffset : -kPassOffset;
            passUntil_ = now + kPassSeconds;
            if (clear < kPassGap + 1) {
                // Too near to turn away: back off first, the nose swinging to the open side.
                reverseUntil_ = now + kBackOffSeconds;
                reverseSteer_ = passSide_ > 0 ? -1.0f : 1.0f;
                passUntil_ = reverseUntil_ + kPassSeconds;
            }
            blockedSince_ = -1;
            trouble_ = "held up";
        }
    } else if (!blocked) {
        blockedSince_ = -1;
    }

    const float allowedKmh = allowed * kKmh;
    const bool throttle = speed < allowedKmh - 1;
    input_.Hold("W", throttle);
    input_.Hold("S", !throttle && speed > allowedKmh + 4 && speed > 2);
    const bool straight = std::abs(bearing) < 4 && allowedKmh > speed + 15 && speed > 30;
    input_.Hold("F", options.nitro && throttle && straight && !passing);

    // Asked to go and not going, with nothing in the way: back out, turning the other way.
    if (throttle && !blocked && std::abs(speed) < 2) {
        if (stuckSince_ < 0) stuckSince_ = now;
        if (now - stuckSince_ > kStuckSeconds) {
            reverseUntil_ = now + kReverseSeconds;
            reverseSteer_ = bearing > 0 ? -1.0f : 1.0f;
            // Then round whatever it ran into, on the side that is open.
            passSide_ = SideClear(vehicle, 1) >= SideClear(vehicle, -1) ? kPassOffset : -kPassOffset;
            passUntil_ = reverseUntil_ + kPassSeconds;
            stuckSince_ = -1;
            ++recoveries_;
            trouble_ = "stuck";
        }
    } else {
        stuckSince_ = -1;
    }
    return PilotStatus::Moving;
}

PilotStatus Pilot::Walk(engine::GameObject& walker, engine::Vec3 target, float arriveRadius) {
    const engine::Vec3 here = walker.GetTransform().Position();
    input_.Hold("F", false);
    if (Flat(here, target) <= arriveRadius) {
        for (const char* key : {"W", "A", "S", "D"}) input_.Hold(key, false);
        return PilotStatus::Arrived;
    }
    if (walkPath_.empty() || Flat(walkTarget_, target) > 1) {
        walkPath_.clear();
        walkLeg_ = 0;
        walkTarget_ = target;
        const engine::NavWorld* nav = engine::NavWorld::Of(world_);
        const engine::NavMesh* mesh = nav ? nav->Mesh() : nullptr;
        bool complete = false;
        if (!mesh || !mesh->FindPath(here, target, walkPath_, &complete) || walkPath_.empty()) walkPath_ = {target};
        else walkPath_.push_back(target);  // the last metres off the mesh (a zone round a vehicle)
    }
    while (walkLeg_ + 1 < walkPath_.size() && Flat(here, walkPath_[walkLeg_]) < 0.6f) ++walkLeg_;
    const engine::Vec3 towards = Flatten(walkPath_[walkLeg_] - here);
    // The walker's keys are turned by its camera's heading.
    engine::Vec3 forward(0, 0, 1);
    engine::Vec3 right(1, 0, 0);
    if (const auto* character = walker.GetComponent<engine::CharacterController>(); character && character->view) {
        forward = Flatten(character->view->Forward());
        right = Flatten(character->view->Right());
    }
    const float ahead = glm::dot(towards, forward);
    const float aside = glm::dot(towards, right);
    input_.Hold("W", ahead > 0.38f);
    input_.Hold("S", ahead < -0.38f);
    input_.Hold("D", aside > 0.38f);
    input_.Hold("A", aside < -0.38f);
    return PilotStatus::Moving;
}

}  // namespace autopilot
