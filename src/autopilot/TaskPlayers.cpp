#include "autopilot/TaskPlayers.h"

#include "level/LevelManger.h"
#include "ui/UIManagerObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/Vehicle.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace autopilot {
namespace {

// Within a task lot the way is open ground; only what lies further off is driven by the roads.
constexpr float kOpenGroundReach = 60;
// A zone not reached in this much game time is reported unreachable (every lot is small).
constexpr double kReachSeconds = 150;
// How far beyond a zone's end the vehicle lines up, and how near that point counts as lined up.
constexpr float kLineUpMetres = 10;
constexpr float kLinedMetres = 3;
// Nearer a road's centre line than this is on it.
constexpr float kOnRoadMetres = 4;


// Whether the vehicle's centre stands over ZONE's box, with SLACK metres to spare inside it.
bool Over(const engine::GameObject& zone, engine::Vec3 point, float slack) {
    const auto* box = zone.GetComponent<engine::BoxCollider>();
    if (!box) return Flat(zone.GetTransform().Position(), point) < 1.0f;
    const engine::Vec3 local = zone.GetTransform().InverseTransformPoint(point) - box->center.Value();
    const engine::Vec3 half = box->size.Value() * 0.5f;
    return std::abs(local.x) < half.x - slack && std::abs(local.z) < half.z - slack;
}

}  // namespace

engine::GameObject* TaskVehicle(const BotContext& ctx) {
    const game::LevelManger* level = ctx.Level();
    if (!level || !level->vehicleTransform) return nullptr;
    engine::GameObject& vehicle = level->vehicleTransform->GetGameObject();
    return vehicle.ActiveInHierarchy() && !vehicle.Dying() ? &vehicle : nullptr;
}

game::UIManagerObject* TaskUi() { return game::UIManagerObject::instance; }

engine::GameObject* NearestZone(engine::World& world, std::string_view tag, engine::Vec3 from) {
    engine::GameObject* nearest = nullptr;
    float best = std::numeric_limits<float>::infinity();
    for (engine::GameObject* object : world.FindObjectsWithTag(tag)) {
        bool zone = false;
        for (const engine::Collider* collider : object->GetComponents<engine::Collider>()) zone = zone || collider->isTrigger;
        if (!zone) continue;
        const float distance = Flat(from, ZoneCentre(*object));
        if (distance < best) {
            best = distance;
            nearest = object;
        }
    }
    return nearest;
}

engine::GameObject* ZoneIn(engine::GameObject& root, std::string_view tag) {
    if (!root.ActiveInHierarchy()) return nullptr;
    if (root.CompareTag(tag)) {
        for (const engine::Collider* collider : root.GetComponents<engine::Collider>()) {
            if (collider->isTrigger) return &root;
        }
    }
    for (engine::Transform* child : root.GetTransform().Children()) {
        if (engine::GameObject* found = ZoneIn(child->GetGameObject(), tag)) return found;
    }
    return nullptr;
}

engine::GameObject* TaskObject(const BotContext& ctx) {
    const game::Task* task = ctx.CurrentTask();
    const game::LevelManger* level = ctx.Level();
    if (!task || !level) return nullptr;
    return level->selectedJob != 0 ? task->optionalTaskObj.Get() : task->taskObj.Get();
}

std::string WhereIs(engine::Vec3 point) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", point.x, point.z);
    return text;
}

void ZoneDrive::Step(BotContext& ctx, engine::GameObject& zone, const std::string& what) {
    engine::GameObject* vehicle = TaskVehicle(ctx);
    const auto* controller = vehicle ? vehicle->GetComponent<engine::VehicleController>() : nullptr;
    if (!vehicle || !controller || !controller->canControl) {
        ctx.pilot.Release();  // the level has the vehicle now (snapped, washing, at a station)
        return;
    }
    if (zone_ != &zone) {
        zone_ = &zone;
        lined_ = false;
        onRoad_ = false;
    }
    const engine::Vec3 middle = ZoneCentre(zone);
    ctx.place = WhereIs(middle);
    const engine::Vec3 at = vehicle->GetTransform().Position();
    // On the zone the gauge fills while the vehicle stays; a knock empties it, so it waits still.
    if (Over(zone, at, 0.4f)) {
        ctx.pilot.Hold(*vehicle);
        return;
    }
    if (ctx.StepSeconds() > kReachSeconds) {
        ctx.Fail("unreachable: " + what + " at " + ctx.place + (ctx.pilot.Trouble().empty() ? "" : " (" + ctx.pilot.Trouble() + ")"),
                 ctx.place);
        return;
    }
    DriveOptions options;
    options.cruiseKmh = 30;
    options.nitro = false;
    options.offRoad = Flat(at, middle) < kOpenGroundReach;
    // Far away: out of the lot first, straight onto the nearest road, then by the roads.
    if (!options.offRoad && !onRoad_) {
        const RoadGraph::RoadPoint road = ctx.pilot.Roads().NearestRoad(at);
        if (road.a < 0 || road.distance < kOnRoadMetres) {
            onRoad_ = true;
        } else {
            options.offRoad = true;
            options.arriveRadius = kOnRoadMetres;
            ctx.pilot.Drive(*vehicle, road.point, options);
            return;
        }
    }
    // The point on the zone's axis beyond its nearer end.
    const engine::Transform& pose = zone.GetTransform();
    const auto* box = zone.GetComponent<engine::BoxCollider>();
    const float halfLength = box ? box->size.Value().z * 0.5f : 0.0f;
    engine::Vec3 axis = pose.Forward();
    axis.y = 0;
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : engine::Vec3(0, 0, 1);
    const float side = glm::dot(at - middle, axis) >= 0 ? 1.0f : -1.0f;
    const engine::Vec3 lineUp = middle + axis * (side * (halfLength + kLineUpMetres));
    if (lined_ && Flat(at, middle) > kLineUpMetres * 3) lined_ = false;  // pushed far off: line up again
    if (!lined_ && (Flat(at, lineUp) < kLinedMetres || !box)) lined_ = true;
    if (!lined_) {
        options.arriveRadius = kLinedMetres;
        options.finalKmh = 12;
        ctx.pilot.Drive(*vehicle, lineUp, options);
        return;
    }
    options.stop = true;
    options.arriveRadius = 0.8f;
    options.finalKmh = 8;
    options.offRoad = true;
    ctx.pilot.Drive(*vehicle, middle, options);
}

}  // namespace autopilot
