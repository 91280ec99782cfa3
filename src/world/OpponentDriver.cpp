/*
 * Works on the fixed step in two stages: the vehicle is held on the brake until waited_ reaches
 * startSeconds, then driven. Each driving step first moves current past the waypoints already
 * reached, then turns the bearing of the next one into steer, and last derives the throttle from
 * that steer.
 */
#include "world/OpponentDriver.h"

#include "platform/core/Clock.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {
namespace {

// Off the throttle by this share at full lock, so a corner is taken rather than overshot.
constexpr float kTurnEaseOff = 0.5f;

}  // namespace

void OpponentDriver::Describe(engine::Schema<OpponentDriver>& s) {
    s.Field("waypoints", &OpponentDriver::waypoints)
        .Field("startSeconds", &OpponentDriver::startSeconds)
        .Field("reachDistance", &OpponentDriver::reachDistance)
        .Field("cruiseThrottle", &OpponentDriver::cruiseThrottle)
        .Field("fullLockDegrees", &OpponentDriver::fullLockDegrees)
        .Field("current", &OpponentDriver::current);
}

void OpponentDriver::FixedUpdate() {
    auto* vehicle = GetGameObject().GetComponent<engine::VehicleController>();
    if (!vehicle) return;
    if (waited_ < startSeconds) {
        waited_ += static_cast<float>(Time().Delta());
        vehicle->throttle = 0;
        vehicle->brake = 1;
        return;
    }
    vehicle->brake = 0;
    const engine::Transform& own = GetTransform();
    const int count = static_cast<int>(waypoints.size());
    // Looping lets one step pass several waypoints within reach, and empty references too. Height
    // is ignored, so a point above or below the road still counts as reached. At the end of the
    // route current equals count and steer stays 0.
    while (current < count) {
        const engine::GameObject* point = waypoints[static_cast<std::size_t>(current)].Get();
        if (point) {
            engine::Vec3 to = point->GetTransform().Position() - own.Position();
            to.y = 0;
            if (std::sqrt(to.x * to.x + to.z * to.z) > reachDistance) break;
        }
        ++current;
    }
    float steer = 0;
    if (current < count) {
        if (const engine::GameObject* point = waypoints[static_cast<std::size_t>(current)].Get()) {
            const engine::Vec3 local = own.InverseTransformPoint(point->GetTransform().Position());
            // In the vehicle's own space the angle is 0 along +z and positive towards +x; 15
            // degrees with a fullLockDegrees of 30 gives a steer of 0.5.
            const float degrees = std::atan2(local.x, local.z) * 180.0f / std::numbers::pi_v<float>;
            steer = std::clamp(degrees / fullLockDegrees, -1.0f, 1.0f);
        }
    }
    vehicle->steer = steer;
    // A steer of 0.5 leaves 75% of cruiseThrottle, full lock 50%.
    vehicle->throttle = cruiseThrottle * (1 - kTurnEaseOff * std::abs(steer));
}

}  // namespace game

ENGINE_REGISTER(game::OpponentDriver)
