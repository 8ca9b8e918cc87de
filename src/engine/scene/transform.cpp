/*
 * Keeps a local pose per object and derives the world pose from it through the parent links. World
 * setters convert into the parent's frame and end in the two local setters, which reject unusable
 * values, so the stored rotation stays unit length and the position finite. SetParent changes both
 * ends of a link together, parent_ here and children_ there, and refuses cycles, which the walks
 * up the parents rely on to end.
 */
#include "engine/scene/transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/world_object.h"

namespace dm {
namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Rotations arrive from content and from sums of many small turns; keeping them unit length lets the
// conjugate serve as the inverse. False for a rotation that cannot be normalised.
bool Normalize(Quaternion& q) {
    float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    // (0, 0, 0, 2) has length 2 and becomes (0, 0, 0, 1); a length near zero has no direction to
    // keep, and dividing by it would blow up.
    if (!std::isfinite(n) || n < 1e-6f) return false;
    q = {q.x / n, q.y / n, q.z / n, q.w / n};
    return true;
}

}  // namespace

Transform::~Transform() {
    Detach();
    for (Transform* child : children_) child->parent_ = nullptr;
    // A child made a root keeps the local values it had, which are not its old world pose; the World
    // deletes children with their parent, so only objects outside a World can see this.
}

void Transform::Detach() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetLocalPosition(Vector3 position) {
    if (!Finite(position)) {
        log::Warning("object '{}': ignored a position that is not finite", owner_.name());
        return;
    }
    localPosition_ = position;
}

void Transform::SetLocalRotation(Quaternion rotation) {
    if (!Normalize(rotation)) {
        log::Warning("object '{}': ignored a rotation that is zero or not finite", owner_.name());
        return;
    }
    localRotation_ = rotation;
}

Vector3 Transform::position() const {
    // The parent turns the local offset before adding its own position: an unrotated parent at
    // (10, 0, 0) puts local (0, 0, 2) at (10, 0, 2).
    return parent_ ? parent_->rotation() * localPosition_ + parent_->position() : localPosition_;
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetPosition(Vector3 worldPosition) {
    if (!parent_) return SetLocalPosition(worldPosition);
    // Undoes position() in reverse order: first take off the parent's position, then its rotation.
    SetLocalPosition(parent_->rotation().Inverse() * (worldPosition - parent_->position()));
}

void Transform::SetRotation(Quaternion worldRotation) {
    if (!parent_) return SetLocalRotation(worldRotation);
    if (!Normalize(worldRotation)) return SetLocalRotation(worldRotation);  // logs
    SetLocalRotation(parent_->rotation().Inverse() * worldRotation);
}

void Transform::SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
}

void Transform::FaceY(Vector3 point) {
    Vector3 here = position();
    // With the height left out, a point at (3, 5, 4) seen from the origin gives the direction (3,
    // 0, 4).
    Vector3 direction{point.x - here.x, 0, point.z - here.z};
    if (!Finite(direction) || direction.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(direction));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = parent_; t; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

bool Transform::SetParent(Transform* parent, KeepPose keep) {
    if (parent == parent_) return true;
    if (owner_.IsDestroyed() || (parent && parent->owner_.IsDestroyed())) {
        log::Warning("object '{}': cannot change parent of or to a destroyed object", owner_.name());
        return false;
    }
    // A cycle would keep position(), rotation() and root() walking up for ever.
    if (parent && (parent == this || parent->IsChildOf(*this))) {
        log::Warning("object '{}': cannot become a child of '{}', which is itself or below it", owner_.name(),
                     parent->owner_.name());
        return false;
    }
    if (parent && parent->owner_.ownerWorld() != owner_.ownerWorld()) {
        log::Warning("object '{}': cannot become a child of '{}' in another world", owner_.name(),
                     parent->owner_.name());
        return false;
    }
    // Read before Detach, because the world pose depends on the old parent.
    Vector3 worldPosition = position();
    Quaternion worldRotation = rotation();
    Detach();
    if (parent) {
        parent_ = parent;
        parent->children_.push_back(this);
    }
    // An object at (12, 0, 0) put under an unrotated parent at (10, 0, 0) gets the local position
    // (2, 0, 0).
    if (keep == KeepPose::World) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    return true;
}

}  // namespace dm
