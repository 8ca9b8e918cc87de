#pragma once
// Where a ray first enters a placed shape.
#include <optional>

#include "engine/physics/shape.h"

namespace dm::physics {

struct ShapeHit {
    float distance = 0;
    Vector3 normal;  // unit length, pointing out of the shape
};

// First point of origin + t * direction (direction of unit length) on the shape, for t in [0, maxDistance].
// A ray that starts strictly inside a shape does not hit it, so that a body never blocks rays cast from
// within it and a camera inside a volume still sees past it.
std::optional<ShapeHit> RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance);

}  // namespace dm::physics
