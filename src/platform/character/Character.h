#pragma once
// The on-foot character: a capsule that walks, runs and jumps over the scene's colliders, and the
// camera that follows it from behind.
//
// Rules it keeps:
//   - CharacterController moves its object every fixed step by sweeping spheres through the
//     physics world's colliders (it never goes through a solid one); it needs no body of its own
//     to move, but a kinematic Rigidbody and a trigger-less capsule on it let trigger zones see it.
//   - Its feet are the object's position. It climbs what is at most stepHeight above its feet, walks
//     up slopes up to slopeLimitDegrees and slides back down steeper ones; off the ground it falls.
//   - Input, each fixed step: the code-set `move`, `run` and `jump`, OR-ed with the on-screen
//     InputButtons "Forward", "Back", "Left", "Right", "Run", "Jump", the InputStick "Move" (the
//     on-screen move stick) and the keys W, A, S, D, LeftShift and Space (when readInput). The move is turned by `view`'s heading when one is set,
//     else it is along the world's axes (+Z forward); the character turns to face where it walks.
//   - An Animator on the object (or `animator`) gets the float "Speed" (metres a second across the
//     ground) and the bool "Grounded".
//   - ThirdPersonCamera, in LateUpdate, stands followDistance from its target along its heading
//     (yawDegrees, taken from the target's facing when the camera starts running or snaps) and
//     looks at it; a sphere cast keeps it in front of walls. The heading does not follow the
//     character's turns: the character walks relative to the camera, so a camera that swung round
//     behind it would turn every sideways step into a circle.
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/SchemaFwd.h"

namespace engine {

class Animator;
class Transform;

class CharacterController final : public Behaviour {
public:
    static void Describe(Schema<CharacterController>& s);

    float radius = 0.35f;
    float height = 1.8f;
    float walkSpeed = 3;
    float runSpeed = 6;
    float jumpSpeed = 5;   // upward metres a second at take-off
    float gravity = 20;    // metres a second squared
    float stepHeight = 0.4f;
    float slopeLimitDegrees = 45;
    int solidLayers = -1;  // bits of the layers it cannot pass
    bool readInput = true;
    Ref<Transform> view;
    Ref<Animator> animator;

    Vec2 move{0, 0};  // x right, y forward, each -1..1
    bool run = false;
    bool jump = false;

    bool grounded = false;
    Vec3 velocity{0, 0, 0};

    void FixedUpdate() override;

private:
    // Moves the capsule by DELTA across the ground (y ignored), sliding along what it meets.
    void MoveAcross(Vec3& feet, Vec3 delta);
    bool Sweep(Vec3 from, Vec3 direction, float distance, float& free, Vec3& normal) const;
};

class ThirdPersonCamera final : public Behaviour {
public:
    static void Describe(Schema<ThirdPersonCamera>& s);

    Ref<Transform> target;
    float followDistance = 4;
    float height = 2;
    float lookHeight = 1.4f;
    float followSharpness = 10;  // how fast it catches up; 0 snaps
    int solidLayers = -1;
    float yawDegrees = 0;  // the way the camera looks, about +Y from +Z

    void OnEnable() override;
    void SetFollowDistance(float distance) { followDistance = distance; }
    void Snap();
    void LateUpdate() override;

private:
    Vec3 Wanted() const;
};

}  // namespace engine
