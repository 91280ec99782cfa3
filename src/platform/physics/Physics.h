#pragma once
// Physics: colliders, rigid bodies, contact callbacks and scene queries, simulated by Bullet behind
// the engine's own types (no Bullet type appears in a header). PhysicsWorld is a System: each fixed
// step it takes in the objects the world noted as changed (it never searches the world after its
// first step) and the bodies whose transforms moved, steps once by the fixed delta and then tells
// the behaviours of both objects of each pair about their contacts.
//
// Rules it keeps:
//   - An object with colliders and no Rigidbody is static; its body follows its transform when game
//     code moves or re-parents it. A Rigidbody drives the first non-trigger collider of its own
//     object (or its first collider when all are triggers); its other colliders follow the object.
//     A kinematic body is moved only by its transform and is never pushed. A dynamic body writes
//     its simulated pose back to its transform after the step.
//   - The transform's world scale applies to shapes and to their centres.
//   - Objects inactive in the hierarchy and disabled colliders have no body at all.
//   - A pair is reported only when at least one of its objects has a Rigidbody and the layer
//     matrix lets their layers collide. Both objects' running behaviours are told, each with the
//     OTHER collider.
//   - Triggers: OnTriggerEnter on the first step the pair overlaps, OnTriggerStay on each later
//     step while it overlaps (the entering step gets Enter only), OnTriggerExit on the first step
//     it no longer does. A pair that ends because one side was deactivated, disabled or destroyed
//     sends no exit; coming back inside the zone enters again.
//   - Solid contacts: OnCollisionEnter on the first step of a touching pair.
//   - Queries see the colliders of the last fixed step at the current poses of their transforms
//     (moved ones are put in place first; with nothing moved a query costs nothing extra);
//     one taken out of the scene since is skipped, one added since waits for the next step.
//   - A PointJoint pins its object's dynamic body to the body of another Rigidbody; it holds
//     only while both objects are in the scene with their bodies, and the two never collide.
//   - A running PhysicsAttachment is called once per fixed step, after the bodies are synced and
//     before the world steps, with the dynamic body of its own object (see PhysicsAttachment).
#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/System.h"
#include "platform/assets/Assets.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;
template <typename T>
class Schema;

// Writes to collider fields, counted (main thread only): a step compares the colliders of objects
// without a Rigidbody with what their bodies were made from only after some collider was written.
inline std::uint64_t colliderFieldWrites = 0;

// A collider's field: it reads as its value, and every write counts in colliderFieldWrites, as
// does every reach through the schema (a script or the content may write through it).
template <typename T>
class ColliderField {
public:
    using Reached = T;
    ColliderField() = default;
    ColliderField(const T& value) : value_(value) {}
    ColliderField(const ColliderField&) = default;  // a copy is a new collider, taken in as one
    ColliderField& operator=(const ColliderField& other) { return *this = other.value_; }
    ColliderField& operator=(const T& value) {
        value_ = value;
        ++colliderFieldWrites;
        return *this;
    }
    operator const T&() const { return value_; }
    const T& Value() const { return value_; }
    T* Reach() {
        ++colliderFieldWrites;
        return &value_;
    }
    friend bool operator==(const ColliderField& a, const T& b) { return a.value_ == b; }

private:
    T value_{};
};

// A shape on its object. Colliders are data; their fields tell physics that they were written, so
// that the colliders of objects without a Rigidbody are compared only in a step after a write.
class Collider : public Component {
public:
    ColliderField<bool> isTrigger = false;
    ColliderField<bool> enabled = true;
};

class BoxCollider final : public Collider {
public:
    static void Describe(Schema<BoxCollider>& s);
    ColliderField<Vec3> center = Vec3(0, 0, 0);
    ColliderField<Vec3> size = Vec3(1, 1, 1);
};

class SphereCollider final : public Collider {
public:
    static void Describe(Schema<SphereCollider>& s);
    ColliderField<Vec3> center = Vec3(0, 0, 0);
    ColliderField<float> radius = 0.5f;
};

// HEIGHT is the whole length, caps included, along DIRECTION (0, 1, 2 = X, Y, Z).
class CapsuleCollider final : public Collider {
public:
    static void Describe(Schema<CapsuleCollider>& s);
    ColliderField<Vec3> center = Vec3(0, 0, 0);
    ColliderField<float> radius = 0.5f;
    ColliderField<float> height = 2.0f;
    ColliderField<int> direction = 1;
};

// Triangles of MESH, for static or kinematic objects (a dynamic Rigidbody on it acts kinematic).
class MeshCollider final : public Collider {
public:
    static void Describe(Schema<MeshCollider>& s);
    ColliderField<Ref<Mesh>> mesh;
};

class Rigidbody final : public Component {
public:
    static void Describe(Schema<Rigidbody>& s);
    float mass = 1.0f;
    bool isKinematic = false;
    bool useGravity = true;

    // The velocity after the last fixed step, or the one just set.
    Vec3 Velocity() const { return velocity_; }
    void SetVelocity(const Vec3& velocity);
    // Radians a second about each world axis, likewise.
    Vec3 AngularVelocity() const { return angularVelocity_; }
    void SetAngularVelocity(const Vec3& radiansPerSecond);
    // A force in newtons, applied during the next fixed step only.
    void AddForce(const Vec3& force) { force_ += force; }

private:
    friend class PhysicsWorld;
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    Vec3 force_{0, 0, 0};
    bool velocitySet_ = false;
    bool angularVelocitySet_ = false;
};

// Pins ANCHOR of its object to CONNECTEDANCHOR of CONNECTEDBODY's object (both local to their
// objects), leaving rotation free: a tow hitch. It needs a dynamic Rigidbody on its own object.
class PointJoint final : public Component {
public:
    static void Describe(Schema<PointJoint>& s);
    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0, 0, 0};
    Vec3 connectedAnchor{0, 0, 0};
    bool enabled = true;
};

// What a PhysicsAttachment is handed each fixed step. The Bullet objects travel as opaque pointers
// so that no Bullet type appears in a header; only .cpp files of physics/ and vehicle/ cast them
// (DYNAMICSWORLD to btDiscreteDynamicsWorld*, BODY to btRigidBody*).
struct BulletStep {
    void* dynamicsWorld = nullptr;
    // The dynamic body the object's Rigidbody drives; null when the object has none this step.
    void* body = nullptr;
    // Unique to each body ever made (in any PhysicsWorld): when it changes, the body was rebuilt
    // and whatever the attachment holds of the old one is stale.
    std::uint64_t bodySerial = 0;
    float seconds = 0;
};

// A behaviour whose own Bullet machinery rides on its object's dynamic body (a raycast vehicle).
// Only a running attachment is called, so disabling it takes that machinery out of the step.
// Anything it keeps that points at BODY is stale as soon as BODYSERIAL changes.
class PhysicsAttachment : public Behaviour {
public:
    virtual void BeforePhysicsStep(const BulletStep& step) = 0;
};

// What OnCollisionEnter receives, seen from the object being told. NORMAL points from the other
// object towards this one; RELATIVESPEED is how fast the two approached before the step.
struct Collision {
    GameObject* other = nullptr;
    Collider* otherCollider = nullptr;
    int otherLayer = 0;
    std::string otherTag;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float relativeSpeed = 0;
};

struct RaycastHit {
    Collider* collider = nullptr;
    GameObject* object = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 0, 0};
    float distance = 0;
    Vec2 textureCoord{0, 0};  // interpolated from the mesh on a MeshCollider, else zero
};

class PhysicsWorld final : public System {
public:
    using LayerMatrix = std::array<std::uint32_t, 32>;
    static LayerMatrix AllLayersCollide();

    // Bit j of COLLIDES[i]: layers i and j collide. Only the bits of row i are read for layer i, so
    // the matrix should be symmetric (the content's is).
    explicit PhysicsWorld(const LayerMatrix& collides = AllLayersCollide(), Vec3 gravity = {0, -9.81f, 0});
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Takes in what joined, moved or left, steps the bodies and writes their poses back.
    void FixedStep(World& world, float fixedSeconds) override;
    // The trigger and collision calls of the step just taken, through the world's guard.
    void ReportContacts(World& world) override;

    // The nearest hit along DIRECTION within MAXDISTANCE, on layers in LAYERMASK.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                 std::uint32_t layerMask = ~0u, bool hitTriggers = false);
    // The first solid collider on layers in LAYERMASK that a sphere of RADIUS meets moving from
    // ORIGIN along DIRECTION within MAXDISTANCE; triggers never stop it. HIT.distance is how far
    // the sphere's centre got, HIT.point where it touched. A sphere that starts inside a collider
    // does not see it.
    bool SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance, RaycastHit& hit,
                    std::uint32_t layerMask = ~0u);
    // Every collider (triggers included) touching the sphere, on layers in LAYERMASK.
    std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, std::uint32_t layerMask = ~0u);
    // The same into FOUND, emptied first; its room is kept from call to call, so a caller that
    // asks often allocates nothing once it has grown.
    void OverlapSphere(Vec3 centre, float radius, std::vector<Collider*>& found, std::uint32_t layerMask = ~0u);

    std::size_t BodyCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
