// Outline triangulation: the triangles must cover exactly the outline, whatever its shape and winding.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/nav/nav_input.h"

namespace dm::nav::detail {
namespace {

// Shoelace sum over x and z, ignoring height. The sign follows the winding, so callers take the
// absolute value: the 4 x 4 square gives 32 one way round and -32 the other. The modulo closes the
// ring, and a closing repeat of the first point only adds a zero term.
double TwiceArea(const std::vector<Vector3>& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Vector3 &a = ring[i], &b = ring[(i + 1) % ring.size()];
        sum += double(a.x) * b.z - double(b.x) * a.z;
    }
    return sum;
}

// Even-odd point in polygon test, independent of the triangulation.
bool Inside(const std::vector<Vector3>& ring, float x, float z) {
    bool inside = false;
    // j trails i by one corner and starts at the last, so the closing edge is tested too. An empty
    // ring never enters the loop.
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Vector3 &a = ring[i], &b = ring[j];
        // An edge counts only when its ends lie on different sides of z. That skips edges of
        // constant z, so the division is never by zero, and a corner shared by two edges is not
        // counted twice on a straight crossing.
        if ((a.z > z) != (b.z > z) && x < (b.x - a.x) * (z - a.z) / (b.z - a.z) + a.x) inside = !inside;
    }
    return inside;
}

// Uses the same even-odd test as for the outline, so both sides of the comparison treat borders by
// one rule.
bool InAnyTriangle(const std::vector<std::array<Vector3, 3>>& triangles, float x, float z) {
    for (auto& t : triangles) {
        std::vector<Vector3> ring(t.begin(), t.end());
        if (Inside(ring, x, z)) return true;
    }
    return false;
}

struct Shape {
    const char* label;
    std::vector<Vector3> outline;
};

// Takes a copy, so reversing kComb leaves the constant as it is.
std::vector<Vector3> Reversed(std::vector<Vector3> ring) {
    std::reverse(ring.begin(), ring.end());
    return ring;
}

// Three teeth, each 2 wide, rise from a bar 2 deep up to z 6. The four inner corners at z 2 are
// concave, so a plain fan from one corner would cover the gaps between the teeth.
const std::vector<Vector3> kComb = {{0, 0, 0}, {10, 0, 0}, {10, 0, 6}, {8, 0, 6}, {8, 0, 2}, {6, 0, 2},
                                    {6, 0, 6}, {4, 0, 6},  {4, 0, 2},  {2, 0, 2}, {2, 0, 6}, {0, 0, 6}};

std::vector<Vector3> Star() {
    std::vector<Vector3> ring;
    for (int i = 0; i < 10; ++i) {
        // Radius 6 at even steps and 2 at odd ones, 36 degrees apart: five tips with a concave
        // corner between each two.
        float r = i % 2 ? 2.0f : 6.0f, a = float(i) * 36 * kDegToRad;
        ring.push_back({r * std::cos(a), 1.5f, r * std::sin(a)});
    }
    return ring;
}

TEST(NavOutline, TrianglesCoverExactlyTheOutline) {
    const Shape shapes[] = {
        {"square", {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}}},
        {"square, other winding", Reversed({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}})},
        {"square with a collinear point and a closing repeat",
         {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {0, 0, 0}}},
        {"comb", kComb},
        {"comb, other winding", Reversed(kComb)},
        {"star", Star()},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.label);
        std::vector<std::array<Vector3, 3>> triangles;
        ASSERT_EQ(TriangulateOutline(s.outline, triangles), "");
        double covered = 0;
        for (auto& t : triangles) {
            // The absolute value accepts triangles of either winding; only their size matters
            // here.
            double twice = std::fabs(TwiceArea({t[0], t[1], t[2]}));
            EXPECT_GT(twice, 0) << "no slivers";
            covered += twice;
        }
        // The comb, for example, has area 20 for the bar and 24 for the teeth, so the doubled
        // areas must add up to 88.
        EXPECT_NEAR(covered, std::fabs(TwiceArea(s.outline)), 1e-3);
        // Same area and no point outside the outline covered: the triangles tile it.
        for (float x = -7; x <= 11; x += 0.37f)
            for (float z = -7; z <= 7; z += 0.41f)
                EXPECT_EQ(InAnyTriangle(triangles, x, z), Inside(s.outline, x, z)) << x << " " << z;
    }
}

// The star lies at height 1.5 rather than 0, so a height lost on the way would show.
TEST(NavOutline, KeepsEachPointsHeight) {
    std::vector<std::array<Vector3, 3>> triangles;
    ASSERT_EQ(TriangulateOutline(Star(), triangles), "");
    for (auto& t : triangles)
        for (Vector3 p : t) EXPECT_EQ(p.y, 1.5f);
}

}  // namespace
}  // namespace dm::nav::detail
