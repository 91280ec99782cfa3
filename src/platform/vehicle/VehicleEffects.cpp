/*
 * Turns the motion of the driven vehicle into dust, exhaust, flame and skid marks once per fixed
 * step. FixedUpdate takes the vehicle from Driven, works out forward speed, sideways speed and
 * slowing, casts a ray under each wheel, then feeds the trail and the particle systems. The
 * previous vehicle, position and forward speed carry over between steps, so slowing needs two
 * steps in a row on the same vehicle. Emission rates build up as fractional debts, which keeps the
 * output even at any step length.
 */
#include "platform/vehicle/VehicleEffects.h"

#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"
#include "platform/render/Render.h"
#include "platform/vehicle/Vehicle.h"

#include <algorithm>
#include <cmath>

namespace engine {

void VehicleEffects::Describe(Schema<VehicleEffects>& s) {
    s.Field("vehicle", &VehicleEffects::vehicle);
    s.Field("dust", &VehicleEffects::dust);
    s.Field("exhaust", &VehicleEffects::exhaust);
    s.Field("flame", &VehicleEffects::flame);
    s.Field("skids", &VehicleEffects::skids);
    s.Field("dustyMaterials", &VehicleEffects::dustyMaterials);
    s.Field("groundLayers", &VehicleEffects::groundLayers);
    s.Field("dustPerSecond", &VehicleEffects::dustPerSecond);
    s.Field("dustFullKmh", &VehicleEffects::dustFullKmh);
    s.Field("exhaustPerSecond", &VehicleEffects::exhaustPerSecond);
    s.Field("flamePerSecond", &VehicleEffects::flamePerSecond);
    s.Field("skidDeceleration", &VehicleEffects::skidDeceleration);
    s.Field("skidSideSpeed", &VehicleEffects::skidSideSpeed);
    s.Field("exhaustAt", &VehicleEffects::exhaustAt);
}

VehicleController* VehicleEffects::Driven() const {
    // An assigned vehicle wins even while it is not running; the result is then null, with no
    // fallback to the registry's active one.
    VehicleController* v = vehicle ? vehicle.Get() : VehicleRegistry::Active();
    return v && v->Runs() ? v : nullptr;
}

PhysicsWorld* VehicleEffects::Physics() const {
    // The cast gives null when the slot holds no PhysicsWorld, and FixedUpdate then counts every
    // wheel as off the ground.
    return dynamic_cast<PhysicsWorld*>(GetWorld().Plugged(World::Slot::Physics));
}

bool VehicleEffects::Dusty(const GameObject& ground) const {
    const MeshRenderer* renderer = ground.GetComponent<MeshRenderer>();
    // Only the first material decides, and its name has to match a listed one exactly, case
    // included.
    if (!renderer || renderer->materials.empty() || !renderer->materials[0]) return false;
    const std::string& name = renderer->materials[0]->Name();
    return std::find(dustyMaterials.begin(), dustyMaterials.end(), name) != dustyMaterials.end();
}

float VehicleEffects::Random01() {
    // Unsigned arithmetic wraps, so the sequence never overflows. The top 24 bits fit a float
    // exactly, which keeps the result at or above 0 and below 1.
    seed_ = seed_ * 1664525u + 1013904223u;
    return float(seed_ >> 8) / float(1u << 24);
}

void VehicleEffects::LiftAll() {
    if (skids) {
        for (int i = 0; i < 4; ++i) skids->Lift(i);
    }
    for (WheelGround& wheel : wheels_) wheel = {};
}

void VehicleEffects::OnDisable() {
    LiftAll();
    // Forgetting the vehicle makes the next step start from rest, so no slowing is computed across
    // the gap.
    last_ = nullptr;
}

void VehicleEffects::FixedUpdate() {
    const float dt = Time().Delta();
    VehicleController* v = Driven();
    // Stopping on a zero step also protects the divisions by dt below.
    if (!v || dt <= 0) {
        LiftAll();
        last_ = nullptr;
        return;
    }
    const Transform& t = v->GetTransform();
    const Vec3 position = t.Position(), forward = t.Forward(), right = t.Right(), up = t.Up();
    // Read once a fixed step, from the body's velocity after the step: a frame's own pose can
    // stand still for a frame without a step and jump two the next, which reads as braking.
    // A vehicle just swapped in starts from rest.
    const bool continuing = last_ == v;
    const Rigidbody* body = v->GetGameObject().GetComponent<Rigidbody>();
    // Without a Rigidbody the velocity comes from the distance moved since the last step.
    const Vec3 velocity = !continuing ? Vec3{0, 0, 0} : body ? body->Velocity() : (position - lastPosition_) / dt;
    const float forwardSpeed = glm::dot(velocity, forward);
    const float sideSpeed = std::fabs(glm::dot(velocity, right));
    // Absolute speeds make braking in reverse count too. Going from 20 to 19.8 m/s in a 0.02 s
    // step gives 10 m/s², above the default threshold of 7. The step after a swap compares with
    // zero, so pulling away gives a negative value and leaves no mark.
    const float slowing = continuing ? (std::fabs(lastForwardSpeed_) - std::fabs(forwardSpeed)) / dt : 0.0f;
    // Stored only now, because the lines above still need the previous step's values.
    last_ = v;
    lastPosition_ = position;
    lastForwardSpeed_ = forwardSpeed;
    const float speed = std::fabs(forwardSpeed);

    // A skid lasts a little past its cause, so a wobble in the slowing does not break the mark.
    const bool skidNow = v->WheelsOnGround() > 0 && speed > 3.0f &&
                         (slowing > skidDeceleration || sideSpeed > skidSideSpeed);
    skidHold_ = skidNow ? 0.3f : std::max(skidHold_ - dt, 0.0f);
    const bool skidding = skidNow || skidHold_ > 0;

    PhysicsWorld* physics = Physics();
    // The factor 3.6 turns m/s into km/h, and the floor of 1 avoids a division by zero. At 5 m/s
    // the share is 18 / 50 = 0.36, or 14.4 puffs a second by default.
    const float dustShare = std::clamp(speed * 3.6f / std::max(dustFullKmh, 1.0f), 0.0f, 1.0f);
    // At 14.4 a second a 0.02 s step adds 0.288, so from zero the fourth step reaches 1.152,
    // releases one puff and keeps 0.152. The debt is spent even off dusty ground, so no burst
    // waits for the wheels to reach it.
    owedDust_ += dustPerSecond * dustShare * dt;
    const int dustNow = int(owedDust_);
    owedDust_ -= float(dustNow);
    // Positions past the fourth are ignored, and missing ones leave their wheels not touching.
    const std::size_t wheels = std::min<std::size_t>(v->wheelPositions.size(), 4);
    for (std::size_t i = 0; i < 4; ++i) {
        WheelGround& wheel = wheels_[i];
        wheel = {};
        RaycastHit hit;
        if (i < wheels && physics) {
            const Vec3 centre = t.TransformPoint(v->wheelPositions[i]);
            // Starting 0.2 above the wheel centre with a length of radius + 0.5, the ray ends 0.3
            // below the tyre's lowest point, which allows for some droop.
            wheel.touching = physics->Raycast(centre + up * 0.2f, -up, v->wheelRadius + 0.5f, hit,
                                              std::uint32_t(groundLayers)) &&
                             hit.object;
        }
        wheel.dusty = wheel.touching && Dusty(*hit.object);
        wheel.skidding = wheel.touching && skidding && !wheel.dusty;
        if (skids) {
            if (wheel.skidding) {
                // The last argument is 0.5 at either threshold and 1 at twice it: slowing of 10.5
                // against 7 gives 0.75. The lower bound also covers the hold time, when both
                // causes may have faded.
                skids->Mark(int(i), hit.point, hit.normal, right, std::clamp(std::max(slowing / (2 * skidDeceleration), sideSpeed / (2 * skidSideSpeed)), 0.5f, 1.0f));
            } else {
                skids->Lift(int(i));
            }
        }
        // Dust from the rear wheels, thrown back and up, drifting off.
        if (dust && wheel.dusty && i >= 2) {
            // The count applies to each rear wheel, so two on dusty ground together emit twice
            // dustPerSecond.
            for (int n = 0; n < dustNow; ++n) {
                const Vec3 throwBack = -forward * (forwardSpeed >= 0 ? 1.0f : -1.0f) * (0.8f + speed * 0.15f);
                const Vec3 scatter = right * (Random01() - 0.5f) * 1.6f + up * (0.6f + Random01() * 1.2f);
                dust->Emit(hit.point + up * 0.1f + right * (Random01() - 0.5f) * 0.3f, throwBack + scatter + velocity * 0.3f);
            }
        }
    }

    // Scaling by the chassis size fits the pipe to the vehicle: on a chassis 4 long, a z share of
    // -0.5 lies 2 behind the centre.
    const Vec3 pipe = t.TransformPoint(v->chassisSize * exhaustAt);
    if (exhaust && v->engineRunning) {
        // More smoke at low speed and under load; it stays behind where it was blown.
        owedExhaust_ += exhaustPerSecond * dt;
        // Emits whole puffs and carries the remainder over; 6 a second adds 0.12 per 0.02 s step,
        // so most steps emit none.
        for (; owedExhaust_ >= 1.0f; owedExhaust_ -= 1.0f) {
            const Vec3 drift = up * (0.3f + Random01() * 0.3f) + right * (Random01() - 0.5f) * 0.4f;
            exhaust->Emit(pipe, velocity * 0.2f - forward * 1.2f + drift);
        }
    }
    if (flame && v->Boosting()) {
        owedFlame_ += flamePerSecond * dt;
        for (; owedFlame_ >= 1.0f; owedFlame_ -= 1.0f) {
            const Vec3 wobble = right * (Random01() - 0.5f) * 0.6f + up * (Random01() - 0.5f) * 0.6f;
            // Inherits the full vehicle velocity so the flame keeps up with the tail, where
            // exhaust takes only a fifth and falls behind.
            flame->Emit(pipe - forward * 0.05f, velocity - forward * (5.0f + Random01() * 3.0f) + wobble);
        }
    } else {
        // Drops the leftover fraction so each boost starts its count from zero.
        owedFlame_ = 0;
    }
}

}  // namespace engine

ENGINE_REGISTER(engine::VehicleEffects)
