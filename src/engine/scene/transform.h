#pragma once
// Where a world object stands: a local position and rotation relative to its parent (or to the world for
// a root), and the parent-child links of the hierarchy. World values are derived on every read by walking
// up the parents, so nothing is ever stale; hierarchies in this game are a few levels deep (a rider on a
// mount, an effect on a hand), which keeps that cheap. There is no scale: nothing in the game is scaled.
#include <vector>

#include "engine/core/math.h"

namespace dm {

class WorldObject;

// What SetParent keeps when an object changes parent.
enum class KeepPose {
    World,  // the object stays where it is in the world; its local values are recomputed
    Local,  // the local values stay, so the object moves along with its new parent
};

class Transform {
public:
    explicit Transform(WorldObject& owner) : owner_(owner) {}
    // Detaches from the parent and makes every child a root where it stands.
    ~Transform();
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    WorldObject& object() { return owner_; }
    const WorldObject& object() const { return owner_; }

    // ---- local pose (relative to the parent) ----
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    // A position that is not finite, or a rotation that is zero or not finite, is logged and ignored.
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);

    // ---- world pose ----
    Vector3 position() const;
    Quaternion rotation() const;
    void SetPosition(Vector3 worldPosition);
    void SetRotation(Quaternion worldRotation);
    void SetPositionAndRotation(Vector3 worldPosition, Quaternion worldRotation);
    // Turns about the vertical axis only, to face (point.x, own height, point.z). Pitch and roll are
    // dropped; a point straight above or below leaves the rotation as it was.
    void FaceY(Vector3 point);

    Vector3 forward() const { return rotation() * Vector3::Forward(); }
    Vector3 right() const { return rotation() * Vector3::Right(); }
    // A point of this object's frame in world space, and back.
    Vector3 TransformPoint(Vector3 local) const { return rotation() * local + position(); }
    Vector3 InverseTransformPoint(Vector3 world) const { return rotation().Inverse() * (world - position()); }

    // ---- hierarchy ----
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    Transform& root();
    // True when `ancestor` is this transform's parent, or its parent's parent, and so on.
    bool IsChildOf(const Transform& ancestor) const;
    // Moves this transform under `parent` (nullptr: make it a root). Refused, logged, with false when the
    // new parent is this transform or one of its descendants, or belongs to another world, or either
    // object is destroyed. Children are listed in the order they were attached.
    bool SetParent(Transform* parent, KeepPose keep = KeepPose::World);

private:
    void Detach();

    Transform* parent_ = nullptr;  // first: the frame loop's active-in-hierarchy test reads it
    WorldObject& owner_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    std::vector<Transform*> children_;
};

}  // namespace dm
