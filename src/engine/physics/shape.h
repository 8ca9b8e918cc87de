#pragma once
// A collider placed in the world: the geometry that queries and trigger tests work on. Each shape is a core
// (a point, an upright segment or an oriented box) grown by a radius, which keeps the pair tests few.
#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace dm::physics {

struct WorldShape {
    ShapeKind kind = ShapeKind::Sphere;
    Vector3 center;
    Quaternion rotation;    // box: its orientation, unit length
    Vector3 halfExtents;    // box
    float radius = 0;       // capsule and sphere
    float halfSegment = 0;  // capsule: half the distance between the centres of its two caps

    Vector3 SegmentBottom() const { return {center.x, center.y - halfSegment, center.z}; }
    Vector3 SegmentTop() const { return {center.x, center.y + halfSegment, center.z}; }
};

WorldShape SphereShape(Vector3 center, float radius);
// `rotation` must be of unit length.
WorldShape BoxShape(Vector3 center, Vector3 halfExtents, Quaternion rotation);
WorldShape CapsuleShape(Vector3 center, float radius, float height);

// The collider `desc` with its owner standing at `pose` (rotation of unit length).
WorldShape PlaceShape(const ColliderDesc& desc, const Pose& pose);

// The smallest axis-aligned box around the shape.
Bounds ShapeBounds(const WorldShape& shape);
// The point of the shape closest to `point`; `point` itself when it lies inside.
Vector3 ShapeClosestPoint(const WorldShape& shape, Vector3 point);

// Turns `q` into a unit quaternion; false, leaving `q` alone, when it is zero or not finite.
bool NormalizeRotation(Quaternion& q);

}  // namespace dm::physics
