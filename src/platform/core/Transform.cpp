/*
 * Keeps each object's local pose and derives its world pose from the chain of parents, composing
 * only when a stale value is read. Setters given world values convert them into the parent's
 * space, store the local result and call Changed, which marks the subtree stale and puts watched
 * transforms in the world's moved list. Reads climb the other way: Compose asks the parent, which
 * composes itself first if it has to. SetParent hands over to the world, which owns the rules for
 * moving objects in the tree.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// The same products, in the same order, as composing the chain afresh each time: cached values
// are bit for bit what an uncached read would give.
void Transform::Compose() const {
    const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                       glm::scale(Mat4(1.0f), localScale_);
    if (parent_) {
        localToWorld_ = parent_->LocalToWorld() * local;
        rotation_ = glm::normalize(parent_->Rotation() * localRotation_);
        lossyScale_ = parent_->LossyScale() * localScale_;
    } else {
        localToWorld_ = local;
        rotation_ = localRotation_;
        lossyScale_ = localScale_;
    }
    // The parent calls above have left the whole chain of ancestors composed, so a fresh transform
    // never sits below a stale one, the rule Changed relies on.
    stale_ = false;
}

const Mat4& Transform::LocalToWorld() const {
    if (stale_) Compose();
    return localToWorld_;
}

Vec3 Transform::Position() const {
    // Needs only the parent's matrix, so it leaves this transform as stale as it was.
    return parent_ ? Vec3(parent_->LocalToWorld() * Vec4(localPosition_, 1.0f)) : localPosition_;
}

Quat Transform::Rotation() const {
    if (stale_) Compose();
    return rotation_;
}

Vec3 Transform::LossyScale() const {
    if (stale_) Compose();
    return lossyScale_;
}

void Transform::Changed() {
    if (stale_) return;  // and so is everything below it
    stale_ = true;
    if (watched_ && !listed_) {
        listed_ = true;
        owner_->GetWorld().moved_.push_back(this);
    }
    for (Transform* child : children_) child->Changed();
}

void Transform::SetWatched(bool watched) {
    watched_ = watched;
    // A stale transform may have gone stale unwatched; list it now, or its move would be missed.
    if (watched_ && stale_ && !listed_) {
        listed_ = true;
        owner_->GetWorld().moved_.push_back(this);
    }
}

void Transform::SetPosition(const Vec3& p) {
    // Under an unrotated parent at x = 10 with scale 2, a world x of 14 is stored as (14 - 10) / 2
    // = 2.
    localPosition_ = parent_ ? Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(p, 1.0f)) : p;
    Changed();
}

void Transform::SetRotation(const Quat& r) {
    localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->Rotation()) * r : r);
    Changed();
}

void Transform::SetPositionAndRotation(const Vec3& p, const Quat& r) {
    SetPosition(p);
    SetRotation(r);
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
    const Vec3 direction = target - Position();
    // A target at this very position gives no direction, so the rotation is kept.
    if (glm::length(direction) < 1e-6f) return;
    SetRotation(LookRotation(direction, worldUp));
}

void Transform::Rotate(const Vec3& degrees, bool inWorldSpace) {
    const Quat turn = Euler(degrees);
    if (inWorldSpace) {
        // Multiplying on the left turns about the world's axes, on the right, as below, about the
        // object's own.
        SetRotation(turn * Rotation());
    } else {
        localRotation_ = glm::normalize(localRotation_ * turn);
        Changed();
    }
}

void Transform::Translate(const Vec3& offset, bool inWorldSpace) {
    SetPosition(Position() + (inWorldSpace ? offset : Rotation() * offset));
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(LocalToWorld() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
    return Vec3(glm::inverse(LocalToWorld()) * Vec4(world, 1.0f));
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

int Transform::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& siblings = parent_->children_;
    // The list is searched from the front, so the cost grows with the number of siblings.
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at this transform itself, so it counts as its own child; World::SetParent needs that
    // to refuse a self-parent.
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &ancestor) return true;
    }
    return false;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    owner_->GetWorld().SetParent(*this, parent, worldPositionStays);
}

}  // namespace engine
