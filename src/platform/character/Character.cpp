/*
 * Moves an on-foot character through the physics world each fixed step and keeps a following
 * camera behind its target. FixedUpdate gathers the wish to move, turns it by the view's heading,
 * crosses the ground through MoveAcross, then settles the height with one sweep up or down before
 * it writes the transform and the animator. The grounded flag and velocity.y carry over between
 * steps: one decides whether a jump may start, the other accumulates gravity. The camera's spot
 * comes from Wanted, which Snap takes at once and LateUpdate approaches gradually.
 */
#include "platform/character/Character.h"

#include "platform/anim/Animator.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Schema.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/InputButton.h"
#include "platform/input/InputStick.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kSkin = 0.02f;  // kept between the capsule and what it touches, so sweeps start free
// Passes one move may take: the first run and up to two more along what it met. Whatever is left
// after the last is dropped.
constexpr int kSlides = 3;

// Null when the slot is empty or holds something other than a PhysicsWorld, so callers test it.
PhysicsWorld* PhysicsOf(const World& world) { return dynamic_cast<PhysicsWorld*>(world.Plugged(World::Slot::Physics)); }

Vec3 Flat(Vec3 v) { return {v.x, 0, v.z}; }

// A button and a key for the same way count once, and opposite ways cancel: D with A gives 0.
// INPUT may be null, which leaves only the on-screen buttons.
float Axis(const World& world, const Input* input, const char* plus, const char* minus, const char* keyPlus,
           const char* keyMinus) {
    float value = 0;
    if (InputButton::IsPressed(world, plus) || (input && input->GetKey(keyPlus))) value += 1;
    if (InputButton::IsPressed(world, minus) || (input && input->GetKey(keyMinus))) value -= 1;
    return value;
}

}  // namespace

void CharacterController::Describe(Schema<CharacterController>& s) {
    s.Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("walkSpeed", &CharacterController::walkSpeed)
        .Field("runSpeed", &CharacterController::runSpeed)
        .Field("jumpSpeed", &CharacterController::jumpSpeed)
        .Field("gravity", &CharacterController::gravity)
        .Field("stepHeight", &CharacterController::stepHeight)
        .Field("slopeLimitDegrees", &CharacterController::slopeLimitDegrees)
        .Field("solidLayers", &CharacterController::solidLayers)
        .Field("readInput", &CharacterController::readInput)
        .Field("view", &CharacterController::view)
        .Field("animator", &CharacterController::animator)
        .Field("move", &CharacterController::move)
        .Field("run", &CharacterController::run)
        .Field("jump", &CharacterController::jump)
        .Field("grounded", &CharacterController::grounded)
        .Field("velocity", &CharacterController::velocity);
}

// FROM is the centre of a sphere of the character's radius. FREE and NORMAL are written only on a
// hit. Without a physics world nothing is hit, so the character moves unhindered and keeps
// falling.
bool CharacterController::Sweep(Vec3 from, Vec3 direction, float distance, float& free, Vec3& normal) const {
    PhysicsWorld* physics = PhysicsOf(GetWorld());
    if (!physics) return false;
    RaycastHit hit;
    if (!physics->SphereCast(from, radius, direction, distance, hit, static_cast<std::uint32_t>(solidLayers))) return false;
    free = hit.distance;
    normal = hit.normal;
    return true;
}

void CharacterController::MoveAcross(Vec3& feet, Vec3 delta) {
    // Spheres from just above a climbable step up to the head: a step lower than that is walked onto.
    const float low = std::min(stepHeight + radius, height - radius);
    // With the default sizes the centres stand 0.75, 1.10 and 1.45 above the feet.
    const float heights[] = {low, (low + height - radius) * 0.5f, height - radius};
    for (int slide = 0; slide < kSlides; ++slide) {
        delta = Flat(delta);
        const float length = glm::length(delta);
        if (length < 1e-5f) return;
        const Vec3 direction = delta / length;
        // The sweep looks kSkin further than the move, so a wall just past its end still holds the
        // capsule off by that gap.
        float nearest = length + kSkin;
        Vec3 wallNormal{0, 0, 0};
        for (float h : heights) {
            float free = 0;
            Vec3 normal;
            if (Sweep(feet + Vec3{0, h, 0}, direction, length + kSkin, free, normal) && free < nearest) {
                nearest = free;
                wallNormal = normal;
            }
        }
        if (nearest >= length + kSkin) {
            feet += delta;
            return;
        }
        // Already closer than kSkin, the capsule stays where it is instead of being pushed back.
        const float moved = std::max(0.0f, nearest - kSkin);
        feet += direction * moved;
        Vec3 rest = delta - direction * moved;
        Vec3 across = Flat(wallNormal);
        // A normal with almost no level part gives no direction to slide along, and normalizing it
        // would divide by nearly zero.
        if (glm::length(across) < 1e-4f) return;
        across = glm::normalize(across);
        // Takes out the part of the rest that runs into the wall. A move of (0.06, 0, 0.08)
        // meeting a wall of normal (-1, 0, 0) at 0.07 goes 0.05, leaves (0.03, 0, 0.04), and
        // slides on by (0, 0, 0.04).
        delta = rest - across * glm::dot(rest, across);
    }
}

void CharacterController::FixedUpdate() {
    const float dt = static_cast<float>(Time().Delta());
    if (dt <= 0) return;
    Transform& t = GetGameObject().GetTransform();
    const World& world = GetWorld();

    Vec2 wish = move;
    bool running = run;
    bool jumping = jump;
    // A code-set jump lasts one step: asked for in the air, it is dropped rather than kept for the
    // landing.
    jump = false;
    if (readInput) {
        const Input* input = Input::Current();
        wish.x += Axis(world, input, "Right", "Left", "D", "A");
        wish.y += Axis(world, input, "Forward", "Back", "W", "S");
        wish += InputStick::ValueOf(world, "Move");
        running = running || InputButton::IsPressed(world, "Run") || (input && input->GetKey("LeftShift"));
        jumping = jumping || InputButton::IsPressed(world, "Jump") || (input && input->GetKey("Space"));
    }
    // Only a wish longer than 1 is shortened, so W with D is no faster than W alone while a
    // half-tilted stick still walks slowly.
    if (glm::length(wish) > 1) wish = glm::normalize(wish);

    Vec3 forward = view ? Flat(view->Forward()) : kForward;  // its own heading follows the move, so it cannot steer it
    // A view looking straight up or down has no level heading, so +Z stands in.
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3{0, 0, 1};
    // A quarter turn about +Y: forward (0, 0, 1) gives right (1, 0, 0).
    const Vec3 right{forward.z, 0, -forward.x};
    const Vec3 across = (right * wish.x + forward * wish.y) * (running ? runSpeed : walkSpeed);
    velocity.x = across.x;
    velocity.z = across.z;
    if (grounded && jumping) {
        velocity.y = jumpSpeed;
        grounded = false;
    }
    velocity.y -= gravity * dt;

    Vec3 feet = t.Position();
    MoveAcross(feet, across * dt);

    float free = 0;
    Vec3 normal;
    if (velocity.y > 0) {
        if (Sweep(feet + Vec3{0, height - radius, 0}, {0, 1, 0}, velocity.y * dt + kSkin, free, normal)) {
            feet.y += std::max(0.0f, free - kSkin);
            velocity.y = 0;
        } else {
            feet.y += velocity.y * dt;
        }
        grounded = false;
    } else {
        // Probe from a step above the feet down to where this step's fall ends.
        const float probe = stepHeight + (grounded ? stepHeight : 0) - velocity.y * dt + kSkin;
        const Vec3 from = feet + Vec3{0, stepHeight + radius, 0};
        const float walkable = std::cos(glm::radians(slopeLimitDegrees));
        if (Sweep(from, {0, -1, 0}, probe, free, normal) && normal.y >= walkable) {
            // The sphere's lowest point becomes the feet. On level ground free equals stepHeight,
            // and the height does not change.
            feet.y = from.y - free - radius;
            velocity.y = 0;
            grounded = true;
        } else {
            feet.y += velocity.y * dt;
            grounded = false;
        }
    }
    t.SetPosition(feet);
    if (glm::length(across) > 1e-3f) t.SetRotation(LookRotation(glm::normalize(across)));

    Animator* anim = animator ? animator.Get() : GetGameObject().GetComponent<Animator>();
    if (anim) {
        // This is the speed asked for, so walking against a wall still reports full speed.
        anim->SetFloat("Speed", glm::length(across));
        anim->SetBool("Grounded", grounded);
    }
}

void ThirdPersonCamera::Describe(Schema<ThirdPersonCamera>& s) {
    s.Field("target", &ThirdPersonCamera::target)
        .Field("followDistance", &ThirdPersonCamera::followDistance)
        .Field("height", &ThirdPersonCamera::height)
        .Field("lookHeight", &ThirdPersonCamera::lookHeight)
        .Field("followSharpness", &ThirdPersonCamera::followSharpness)
        .Field("solidLayers", &ThirdPersonCamera::solidLayers)
        .Field("yawDegrees", &ThirdPersonCamera::yawDegrees)
        .Method("SetFollowDistance", &ThirdPersonCamera::SetFollowDistance)
        .Method("Snap", &ThirdPersonCamera::Snap);
}

// Needs a target; both callers test it first. At yaw 0 the camera stands towards -Z. The cast runs
// from the look point outwards, so the first wall between the two stops it: a hit at 2 puts the
// camera 1.9 away, and never nearer than 0.3.
Vec3 ThirdPersonCamera::Wanted() const {
    const Transform& followed = *target;
    const Vec3 look = followed.Position() + Vec3{0, lookHeight, 0};
    const float yaw = glm::radians(yawDegrees);
    const Vec3 back{-std::sin(yaw), 0, -std::cos(yaw)};
    const Vec3 wanted = followed.Position() + back * followDistance + Vec3{0, height, 0};
    Vec3 toWanted = wanted - look;
    const float distance = glm::length(toWanted);
    if (distance < 1e-4f) return wanted;
    toWanted /= distance;
    RaycastHit hit;
    PhysicsWorld* physics = PhysicsOf(GetWorld());
    if (physics && physics->SphereCast(look, 0.2f, toWanted, distance, hit, static_cast<std::uint32_t>(solidLayers))) {
        return look + toWanted * std::max(0.3f, hit.distance - 0.1f);
    }
    return wanted;
}

void ThirdPersonCamera::OnEnable() { Snap(); }

void ThirdPersonCamera::Snap() {
    if (!target) return;
    const Vec3 facing = Flat(target->Forward());
    // Inverse of the heading used in Wanted: facing +X gives 90 degrees. A target facing straight
    // up or down leaves the yaw as it was.
    if (glm::length(facing) > 1e-4f) yawDegrees = glm::degrees(std::atan2(facing.x, facing.z));
    Transform& t = GetGameObject().GetTransform();
    t.SetPosition(Wanted());
    t.LookAt(target->Position() + Vec3{0, lookHeight, 0});
}

void ThirdPersonCamera::LateUpdate() {
    if (!target) return;
    Transform& t = GetGameObject().GetTransform();
    const float dt = static_cast<float>(Time().Delta());
    // The exponential makes the catch-up independent of the frame rate: at sharpness 10, one step
    // of 0.02 covers about 18% of the gap, and so do two of 0.01.
    const float blend = followSharpness <= 0 ? 1.0f : 1.0f - std::exp(-followSharpness * dt);
    t.SetPosition(glm::mix(t.Position(), Wanted(), blend));
    t.LookAt(target->Position() + Vec3{0, lookHeight, 0});
}

}  // namespace engine

ENGINE_REGISTER(engine::CharacterController)
ENGINE_REGISTER(engine::ThirdPersonCamera)
