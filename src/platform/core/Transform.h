#pragma once
// Where a scene object is: a local position, rotation and scale relative to its parent, and the
// ordered list of its children. World values are composed from the chain of parents when first
// asked after a change and kept until the next one: a change marks the transform and everything
// under it stale. A watched transform (physics watches those with bodies) is also listed in its
// world's moved list once each time it goes stale, so whoever watches pays only for what moved.
// Re-parenting changes which objects are active in the hierarchy, so it goes through the world.
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

namespace engine {

class GameObject;

class Transform final : public Object {
public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& GetGameObject() const { return *owner_; }

    const Vec3& LocalPosition() const { return localPosition_; }
    const Quat& LocalRotation() const { return localRotation_; }
    const Vec3& LocalScale() const { return localScale_; }
    void SetLocalPosition(const Vec3& p) {
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(const Quat& r) {
        localRotation_ = glm::normalize(r);
        Changed();
    }
    void SetLocalScale(const Vec3& s) {
        localScale_ = s;
        Changed();
    }
    Vec3 LocalEulerAngles() const { return engine::EulerAngles(localRotation_); }
    void SetLocalEulerAngles(const Vec3& degrees) {
        localRotation_ = Euler(degrees);
        Changed();
    }

    Vec3 Position() const;
    Quat Rotation() const;
    void SetPosition(const Vec3& p);
    void SetRotation(const Quat& r);
    void SetPositionAndRotation(const Vec3& p, const Quat& r);
    Vec3 EulerAngles() const { return engine::EulerAngles(Rotation()); }
    void SetEulerAngles(const Vec3& degrees) { SetRotation(Euler(degrees)); }
    // Scale in the world, ignoring the skew a rotated parent can add.
    Vec3 LossyScale() const;

    Vec3 Forward() const { return Rotation() * kForward; }
    Vec3 Right() const { return Rotation() * kRight; }
    Vec3 Up() const { return Rotation() * kUp; }

    // Turns the forward axis towards TARGET, keeping up as close to WORLDUP as it can.
    void LookAt(const Vec3& target, const Vec3& worldUp = kUp);
    void LookAt(const Transform& target, const Vec3& worldUp = kUp) { LookAt(target.Position(), worldUp); }
    // Adds a rotation of DEGREES (Euler), about the object's own axes or the world's.
    void Rotate(const Vec3& degrees, bool inWorldSpace = false);
    void Translate(const Vec3& offset, bool inWorldSpace = false);

    const Mat4& LocalToWorld() const;
    Vec3 TransformPoint(const Vec3& local) const;
    Vec3 InverseTransformPoint(const Vec3& world) const;
    Vec3 TransformDirection(const Vec3& local) const { return Rotation() * local; }
    Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(Rotation()) * world; }

    Transform* Parent() const { return parent_; }
    Transform& Root();
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Transform& GetChild(int index) const { return *children_.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return children_; }
    int SiblingIndex() const;
    bool IsChildOf(const Transform& ancestor) const;
    // Keeps the world pose unless WORLDPOSITIONSTAYS is false (then the local values are kept).
    // Refuses (and logs) a parent that is this transform or one of its descendants.
    void SetParent(Transform* parent, bool worldPositionStays = true);

    // While watched, every change that moves this transform in the world (its own, or a parent's)
    // lists it once in World::TakeMoved until taken.
    void SetWatched(bool watched);
    bool Watched() const { return watched_; }

private:
    friend class World;
    // This transform and its subtree moved: their world values are stale.
    void Changed();
    void Compose() const;

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{0, 0, 0};
    Quat localRotation_ = glm::identity<Quat>();
    Vec3 localScale_{1, 1, 1};
    // The world values as last composed; good while stale_ is false. A stale transform's whole
    // subtree is stale too, which is what lets Changed stop at one already stale.
    mutable Mat4 localToWorld_{1.0f};
    mutable Quat rotation_ = glm::identity<Quat>();
    mutable Vec3 lossyScale_{1, 1, 1};
    mutable bool stale_ = true;
    bool watched_ = false;
    bool listed_ = false;  // in the world's moved list
};

}  // namespace engine
