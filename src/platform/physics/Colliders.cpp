/*
 * Lists the fields the schema reaches on colliders, rigid bodies and joints, and keeps velocities
 * set by game code until the next fixed step hands them to Bullet.
 */
#include "platform/core/Schema.h"
#include "platform/physics/Physics.h"

namespace engine {

void BoxCollider::Describe(Schema<BoxCollider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("enabled", &Collider::enabled);
    s.Field("center", &BoxCollider::center);
    s.Field("size", &BoxCollider::size);
}

void SphereCollider::Describe(Schema<SphereCollider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("enabled", &Collider::enabled);
    s.Field("center", &SphereCollider::center);
    s.Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(Schema<CapsuleCollider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("enabled", &Collider::enabled);
    s.Field("center", &CapsuleCollider::center);
    s.Field("radius", &CapsuleCollider::radius);
    // At unit scale, height 2 and radius 0.5 leave a cylinder of 1 between the caps; a height
    // under twice the radius gives a sphere.
    s.Field("height", &CapsuleCollider::height);
    // Kept as written; KeyFor clamps it to 0..2, so 5 acts as 2 (Z).
    s.Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(Schema<MeshCollider>& s) {
    s.Field("isTrigger", &Collider::isTrigger);
    s.Field("enabled", &Collider::enabled);
    s.Field("mesh", &MeshCollider::mesh);
}

void Rigidbody::Describe(Schema<Rigidbody>& s) {
    s.Field("mass", &Rigidbody::mass);
    s.Field("isKinematic", &Rigidbody::isKinematic);
    s.Field("useGravity", &Rigidbody::useGravity);
}

void PointJoint::Describe(Schema<PointJoint>& s) {
    s.Field("connectedBody", &PointJoint::connectedBody);
    s.Field("anchor", &PointJoint::anchor);
    s.Field("connectedAnchor", &PointJoint::connectedAnchor);
    s.Field("enabled", &PointJoint::enabled);
}

// The flag makes Drive pass the value to a dynamic body and wake it; without it, WriteBack would
// overwrite the value after the step.
void Rigidbody::SetVelocity(const Vec3& velocity) {
    velocity_ = velocity;
    velocitySet_ = true;
}

// Flagged apart, so that setting the spin leaves the simulated linear velocity alone.
void Rigidbody::SetAngularVelocity(const Vec3& radiansPerSecond) {
    angularVelocity_ = radiansPerSecond;
    angularVelocitySet_ = true;
}

}  // namespace engine

ENGINE_REGISTER(engine::BoxCollider)
ENGINE_REGISTER(engine::SphereCollider)
ENGINE_REGISTER(engine::CapsuleCollider)
ENGINE_REGISTER(engine::MeshCollider)
ENGINE_REGISTER(engine::Rigidbody)
ENGINE_REGISTER(engine::PointJoint)
