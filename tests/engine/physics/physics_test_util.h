#pragma once
// Helpers shared by the physics tests: readable vectors in failure messages and tolerant comparisons.
#include <gtest/gtest.h>

#include <ostream>

#include "engine/core/math.h"

namespace dm {
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace dm

namespace dm::physics::testing {

inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    if (Distance(actual, expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.z
                                         << "), expected (" << expected.x << ", " << expected.y << ", " << expected.z
                                         << ")";
}

inline Quaternion Yaw(float degrees) { return Quaternion::AngleAxis(degrees, Vector3::Up()); }

}  // namespace dm::physics::testing
