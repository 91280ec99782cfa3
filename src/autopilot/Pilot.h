#pragma once
// The autopilot's driving and walking: it takes a place to reach and gives the keys a player would
// press. Driving plans a route over the roads (RoutePlanner), follows it by holding W, A, S and D
// (steering aimed at a point a little ahead on the route, the wheel's position followed as the
// vehicle turns it, so a held key is a steady turn), slows for turns, for what stands ahead (traffic,
// pedestrians, other vehicles) and for the end of the way, backs out when it is stuck, and can stop
// and stay on a zone until whatever fills there has filled. Walking follows the navigation mesh's
// path with the keys taken relative to the walker's camera. Nothing here moves a body.
#include "autopilot/RoutePlanner.h"

#include "platform/core/Math.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
class VehicleController;
class World;
}  // namespace engine

namespace autopilot {

class BotInput;

// The centre of ZONE's trigger box (its position when it has none), in the world.
engine::Vec3 ZoneCentre(const engine::GameObject& zone);
// Whether BODY's position is inside ZONE's trigger box, MARGIN metres in from its sides (across the
// ground; a zone without a box: within MARGIN of its position).
bool InsideZone(const engine::GameObject& body, const engine::GameObject& zone, float margin);

enum class PilotStatus { Moving, Arrived, Unreachable };

struct DriveOptions {
    float arriveRadius = 3;  // metres from the target (across the ground) that count as there
    bool stop = false;       // come to a stand there (a zone to stay in), else drive through
    float cruiseKmh = 120;   // at most; the vehicle's own top speed holds it lower
    float finalKmh = 12;     // the speed for the last metres before a stop
    bool nitro = true;       // F on long straights
    bool offRoad = false;    // straight at the target, no roads
};

class Pilot {
public:
    Pilot(engine::World& world, BotInput& input) : world_(world), input_(input) {}

    // Forgets the route (a new target, a new vehicle, a scene loaded).
    void Reset();

    // This frame's keys for driving VEHICLE to TARGET. Unreachable (on the brake) when no road
    // leads there or a place off the roads has no way in from any road near it (Trouble says which).
    PilotStatus Drive(engine::GameObject& vehicle, engine::Vec3 target, const DriveOptions& options = {});
    // Drives VEHICLE onto ZONE (a trigger) and stands there: Arrived while it stands inside, for
    // as long as whatever fills there takes.
    PilotStatus ParkOn(engine::GameObject& vehicle, const engine::GameObject& zone, DriveOptions options = {});
    // Stays where it is: off the throttle, braking while it rolls.
    void Hold(engine::GameObject& vehicle);
    // This frame's keys for walking WALKER (a CharacterController) to TARGET.
    PilotStatus Walk(engine::GameObject& walker, engine::Vec3 target, float arriveRadius = 1);
    // Every driving and walking key up.
    void Release();

    const std::vector<engine::Vec3>& Route() const { return route_; }
    const RoadGraph& Roads();
    int Recoveries() const { return recoveries_; }
    bool Passing() const;
    // The last reason the way ahead could not be followed, for a report.
    const std::string& Trouble() const { return trouble_; }

private:
    void Plan(engine::Vec3 from, engine::Vec3 heading, engine::Vec3 target, bool offRoad);
    // The point LOOKAHEAD metres further along the route from the vehicle's place on it.
    engine::Vec3 AimPoint(engine::Vec3 from, float lookahead);
    // How far the way ahead is clear (at most REACH), looking BEARING degrees half turned.
    float ClearAhead(engine::GameObject& vehicle, float bearing, float reach);
    void Steer(float wanted, float dt);
    // Metres along the route from FROM to its end.
    float RemainingRoute(engine::Vec3 from) const;
    // How far the way is open towards the front and SIDE (1 right, -1 left), up to 15 m.
    float SideClear(engine::GameObject& vehicle, float side);

    engine::World& world_;
    BotInput& input_;
    RoadGraph roads_;
    bool roadsRead_ = false;
    std::vector<engine::Vec3> route_;
    std::size_t leg_ = 0;          // the route point being driven towards
    engine::Vec3 routeTarget_{0, 0, 0};
    engine::Vec3 planFrom_{0, 0, 0};  // where the vehicle was when the route was planned
    const engine::GameObject* routeVehicle_ = nullptr;
    float wheel_ = 0;              // where the front wheels are believed to be, -1..1
    double stuckSince_ = -1;       // game seconds the vehicle has not moved while asked to
    double reverseUntil_ = -1;
    float reverseSteer_ = 0;
    double blockedSince_ = -1;     // game seconds it has stood behind something
    double passUntil_ = -1;        // going round it until then
    float passSide_ = 0;           // metres to the right of the route (negative: left)
    int recoveries_ = 0;
    long long lastDriveFrame_ = -100;
    std::string trouble_;
    bool unreachable_ = false;  // no way to the route's target was found
    std::vector<engine::Vec3> walkPath_;
    engine::Vec3 walkTarget_{0, 0, 0};
    std::size_t walkLeg_ = 0;
};

}  // namespace autopilot
