#pragma once
// Whether two placed shapes share at least one point (touching counts).
#include "engine/physics/shape.h"

namespace dm::physics {

bool ShapesOverlap(const WorldShape& a, const WorldShape& b);

}  // namespace dm::physics
