/*
 * Builds placed shapes from collider descriptions and answers two questions about them: which
 * world-aligned box encloses a shape, and which of its points lies nearest to a given point.
 * PlaceShape picks one of three builders, and each fills just the fields its kind uses, so code
 * reading a WorldShape has to look at kind first. Capsules stay upright whatever the owner's
 * rotation, so they are handled as a vertical segment plus a radius.
 */
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>

namespace dm::physics {

WorldShape SphereShape(Vector3 center, float radius) {
    WorldShape s;
    s.kind = ShapeKind::Sphere;
    s.center = center;
    s.radius = radius;
    return s;
}

WorldShape BoxShape(Vector3 center, Vector3 halfExtents, Quaternion rotation) {
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.center = center;
    s.halfExtents = halfExtents;
    s.rotation = rotation;
    return s;
}

WorldShape CapsuleShape(Vector3 center, float radius, float height) {
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.center = center;
    s.radius = radius;
    // The height includes both caps: height 2 and radius 0.5 give 0.5. A height below twice the
    // radius gives 0, and the capsule then behaves as a sphere.
    s.halfSegment = std::max(0.0f, height * 0.5f - radius);
    return s;
}

WorldShape PlaceShape(const ColliderDesc& desc, const Pose& pose) {
    // The offset turns with the owner, so even a sphere or capsule moves when its owner rotates.
    Vector3 center = pose.position + pose.rotation * desc.center;
    switch (desc.kind) {
        case ShapeKind::Box:
            return BoxShape(center, desc.halfExtents, pose.rotation);
        case ShapeKind::Capsule:
            return CapsuleShape(center, desc.radius, desc.height);
        case ShapeKind::Sphere:
            break;
    }
    return SphereShape(center, desc.radius);
}

Bounds ShapeBounds(const WorldShape& s) {
    switch (s.kind) {
        case ShapeKind::Box: {
            // Each world extent is the box's half size projected on that world axis.
            Vector3 ax = s.rotation * Vector3::Right(), ay = s.rotation * Vector3::Up();
            Vector3 az = s.rotation * Vector3::Forward();
            Vector3 e = s.halfExtents;
            // Absolute values keep opposite axis directions from cancelling. Half extents (2, 1,
            // 1) turned 90 degrees about y become (1, 1, 2).
            Vector3 ext{std::abs(ax.x) * e.x + std::abs(ay.x) * e.y + std::abs(az.x) * e.z,
                        std::abs(ax.y) * e.x + std::abs(ay.y) * e.y + std::abs(az.y) * e.z,
                        std::abs(ax.z) * e.x + std::abs(ay.z) * e.y + std::abs(az.z) * e.z};
            return {s.center, ext};
        }
        case ShapeKind::Capsule:
            return {s.center, {s.radius, s.halfSegment + s.radius, s.radius}};
        case ShapeKind::Sphere:
            break;
    }
    return {s.center, {s.radius, s.radius, s.radius}};
}

namespace {

Vector3 ClosestOnBox(const WorldShape& s, Vector3 p) {
    // In the box's frame the faces are axis-aligned, so each coordinate can be clamped on its own.
    Vector3 local = s.rotation.Inverse() * (p - s.center);
    Vector3 e = s.halfExtents;
    Vector3 clamped{std::clamp(local.x, -e.x, e.x), std::clamp(local.y, -e.y, e.y), std::clamp(local.z, -e.z, e.z)};
    if (clamped == local) return p;  // inside: avoid the rounding of a round trip through the box frame
    return s.center + s.rotation * clamped;
}

Vector3 ClosestOnBall(Vector3 center, float radius, Vector3 p) {
    Vector3 d = p - center;
    float sq = d.SqrMagnitude();
    if (sq <= radius * radius) return p;
    // Here sq is above zero, so the division is defined. With radius 1 and a point 4 away, d is
    // scaled by 1/4.
    return center + d * (radius / std::sqrt(sq));
}

}  // namespace

Vector3 ShapeClosestPoint(const WorldShape& s, Vector3 p) {
    switch (s.kind) {
        case ShapeKind::Box:
            return ClosestOnBox(s, p);
        case ShapeKind::Capsule: {
            float y = std::clamp(p.y, s.center.y - s.halfSegment, s.center.y + s.halfSegment);
            return ClosestOnBall({s.center.x, y, s.center.z}, s.radius, p);
        }
        case ShapeKind::Sphere:
            break;
    }
    return ClosestOnBall(s.center, s.radius, p);
}

bool NormalizeRotation(Quaternion& q) {
    float sq = q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w;
    // Also catches finite components whose squares overflow. The lower limit corresponds to a
    // length of 1e-6.
    if (!std::isfinite(sq) || sq < 1e-12f) return false;
    float inv = 1.0f / std::sqrt(sq);
    q = {q.x * inv, q.y * inv, q.z * inv, q.w * inv};
    return true;
}

}  // namespace dm::physics
