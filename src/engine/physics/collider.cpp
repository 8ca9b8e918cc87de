/*
 * Builds collider descriptions for the three shapes and checks them before use. The builders set
 * only the fields their shape needs, leave the rest at their defaults and check nothing. Bad
 * values come to light in DescribeProblem, which returns the first problem it finds and looks only
 * at the sizes the shape uses.
 */
#include "engine/physics/collider.h"

#include <cmath>

namespace dm::physics {

ColliderDesc ColliderDesc::Box(ObjectId owner, Vector3 center, Vector3 halfExtents) {
    ColliderDesc d;
    d.owner = owner;
    d.kind = ShapeKind::Box;
    d.center = center;
    d.halfExtents = halfExtents;
    return d;
}

ColliderDesc ColliderDesc::Capsule(ObjectId owner, Vector3 center, float radius, float height) {
    ColliderDesc d;
    d.owner = owner;
    d.kind = ShapeKind::Capsule;
    d.center = center;
    d.radius = radius;
    d.height = height;
    return d;
}

ColliderDesc ColliderDesc::Sphere(ObjectId owner, Vector3 center, float radius) {
    ColliderDesc d;
    d.owner = owner;
    d.kind = ShapeKind::Sphere;
    d.center = center;
    d.radius = radius;
    return d;
}

namespace {
bool WithinLimit(float f) { return std::isfinite(f) && std::abs(f) <= kWorldLimit; }
bool WithinLimit(Vector3 v) { return WithinLimit(v.x) && WithinLimit(v.y) && WithinLimit(v.z); }
bool NonNegative(Vector3 v) { return v.x >= 0 && v.y >= 0 && v.z >= 0; }
}  // namespace

std::string DescribeProblem(const ColliderDesc& d) {
    if (d.layer < 0 || d.layer >= kLayerCount) return "layer " + std::to_string(d.layer) + " is not 0..31";
    if (!WithinLimit(d.center)) return "centre is not finite or too far out";
    switch (d.kind) {
        case ShapeKind::Box:
            // The limit check also refuses NaN and infinity. Zero passes, so a box may be flat.
            if (!WithinLimit(d.halfExtents) || !NonNegative(d.halfExtents))
                return "box half size is negative or too large";
            break;
        case ShapeKind::Capsule:
            if (!WithinLimit(d.height) || d.height < 0) return "capsule height is negative or too large";
            // A capsule's radius obeys the same rule as a sphere's. A height below twice the
            // radius is no error.
            [[fallthrough]];
        case ShapeKind::Sphere:
            if (!WithinLimit(d.radius) || d.radius < 0) return "radius is negative or too large";
            break;
        // Reached when a number outside the enum was cast to ShapeKind.
        default:
            return "unknown shape kind";
    }
    return {};
}

}  // namespace dm::physics
