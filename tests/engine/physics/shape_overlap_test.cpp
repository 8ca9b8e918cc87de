// Pair tests between placed shapes: a table of touching and just-apart cases, then random cases measured
// against an independent reckoning built on closest points.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "engine/physics/shape_overlap.h"
#include "physics_test_util.h"

namespace dm::physics {
namespace {

using testing::Yaw;

struct PairCase {
    std::string name;
    WorldShape a;
    WorldShape b;
    bool overlap;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.name; }

class ShapePairs : public ::testing::TestWithParam<PairCase> {};

TEST_P(ShapePairs, OverlapIsAsExpectedInBothOrders) {
    const PairCase& c = GetParam();
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap);
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap);
}

WorldShape UnitBox(Vector3 center, Quaternion rotation = {}) { return BoxShape(center, {1, 1, 1}, rotation); }
// An upright capsule of radius 0.5 whose segment runs from y = bottom to y = top.
WorldShape Pillar(float x, float z, float bottom, float top) {
    return CapsuleShape({x, (bottom + top) / 2, z}, 0.5f, top - bottom + 1.0f);
}

// A box turned so that its edge along (1, -1, 0) faces the unit box's edge along z: only the cross product of
// those two edges separates them, so this case needs the edge axes of the separating-axis test.
Quaternion EdgeOnTurn() {
    return Quaternion::AngleAxis(-45, Vector3::Forward()) * Quaternion::AngleAxis(45, Vector3::Right());
}
WorldShape EdgeOnBox(float distance) {
    float d = distance / std::sqrt(2.0f);
    return BoxShape({d, d, 0}, {3, 1, 1}, EdgeOnTurn());
}

// A box tilted 45 degrees about z: its edge along z sticks out at x = sqrt(2), halfway up.
const float kEdge = std::sqrt(2.0f);
WorldShape TiltedBox() { return UnitBox({}, Quaternion::AngleAxis(45, Vector3::Forward())); }

INSTANTIATE_TEST_SUITE_P(
    Table, ShapePairs,
    ::testing::Values(
        PairCase{"SpheresTouching", SphereShape({0, 0, 0}, 1), SphereShape({3, 0, 0}, 2), true},
        PairCase{"SpheresApart", SphereShape({0, 0, 0}, 1), SphereShape({3.01f, 0, 0}, 2), false},
        PairCase{"SphereOnCapsuleTop", SphereShape({0, 2.4f, 0}, 0.5f), Pillar(0, 0, 0.5f, 1.5f), true},
        PairCase{"SphereAboveCapsule", SphereShape({0, 2.6f, 0}, 0.5f), Pillar(0, 0, 0.5f, 1.5f), false},
        PairCase{"SphereBesideCapsule", SphereShape({0.9f, 1, 0}, 0.5f), Pillar(0, 0, 0.5f, 1.5f), true},
        PairCase{"SphereNearCapsule", SphereShape({1.1f, 1, 0}, 0.5f), Pillar(0, 0, 0.5f, 1.5f), false},
        PairCase{"SphereAtTurnedBoxCorner", SphereShape({1.9f, 0, 0}, 0.5f), UnitBox({}, Yaw(45)), true},
        PairCase{"SpherePastTurnedBoxCorner", SphereShape({2.0f, 0, 0}, 0.5f), UnitBox({}, Yaw(45)), false},
        PairCase{"SphereInsideBox", SphereShape({0.2f, 0, 0}, 0.1f), UnitBox({}), true},
        PairCase{"CapsulesSideBySide", Pillar(0, 0, 0, 1), Pillar(0.99f, 0, 0, 1), true},
        PairCase{"CapsulesApart", Pillar(0, 0, 0, 1), Pillar(1.01f, 0, 0, 1), false},
        PairCase{"CapsulesStackedTouching", Pillar(0, 0, 0.5f, 1.5f), Pillar(0, 0, 2.4f, 3.4f), true},
        PairCase{"CapsulesStackedApart", Pillar(0, 0, 0.5f, 1.5f), Pillar(0, 0, 2.6f, 3.6f), false},
        PairCase{"CapsulesDiagonalNear", Pillar(0, 0, 0, 1), Pillar(0.6f, 0, 1.7f, 2.7f), true},
        PairCase{"CapsulesDiagonalFar", Pillar(0, 0, 0, 1), Pillar(0.6f, 0, 1.9f, 2.9f), false},
        PairCase{"CapsuleAgainstBoxFace", Pillar(1.4f, 0, -0.5f, 0.5f), UnitBox({}), true},
        PairCase{"CapsuleBesideBoxFace", Pillar(1.6f, 0, -0.5f, 0.5f), UnitBox({}), false},
        PairCase{"CapsuleThroughBox", Pillar(0, 0, -5, 5), UnitBox({}), true},
        PairCase{"CapsuleInsideBox", CapsuleShape({}, 0.1f, 0.5f), UnitBox({}), true},
        // The segment's ends are far from the tilted box; only its middle comes close to the edge.
        PairCase{"CapsuleMiddleTouchesTiltedEdge", Pillar(kEdge + 0.45f, 0, -2, 2), TiltedBox(), true},
        PairCase{"CapsuleMiddlePassesTiltedEdge", Pillar(kEdge + 0.55f, 0, -2, 2), TiltedBox(), false},
        PairCase{"BoxesTouching", UnitBox({}), UnitBox({2, 0, 0}), true},
        PairCase{"BoxesApart", UnitBox({}), UnitBox({2.01f, 0, 0}), false},
        PairCase{"TurnedBoxCornerInFace", UnitBox({}), UnitBox({2.3f, 0, 0}, Yaw(45)), true},
        PairCase{"TurnedBoxCornerShort", UnitBox({}), UnitBox({2.45f, 0, 0}, Yaw(45)), false},
        // Their bounds overlap, but the turned faces keep them apart.
        PairCase{"TurnedBoxesFaceToFace", UnitBox({}, Yaw(45)), UnitBox({1.3f, 0, 1.3f}, Yaw(45)), true},
        PairCase{"TurnedBoxesApartThoughBoundsMeet", UnitBox({}, Yaw(45)), UnitBox({1.5f, 0, 1.5f}, Yaw(45)), false},
        PairCase{"EdgesCrossing", UnitBox({}), EdgeOnBox(2.80f), true},
        PairCase{"EdgesJustApart", UnitBox({}), EdgeOnBox(2.87f), false}),
    [](const auto& info) { return info.param.name; });

// The distance between two shapes, measured by sampling one shape's core and asking the other for its closest
// point: slow, but it shares nothing with the pair tests under test.
float SampledGap(const WorldShape& capsule, const WorldShape& other) {
    float best = 1e30f;
    constexpr int kSamples = 2000;
    for (int i = 0; i <= kSamples; ++i) {
        float t = float(i) / kSamples;
        Vector3 p = Lerp(capsule.SegmentBottom(), capsule.SegmentTop(), t);
        best = std::min(best, Distance(p, ShapeClosestPoint(other, p)));
    }
    return best - capsule.radius;
}

Quaternion RandomRotation(std::mt19937& rng) {
    std::normal_distribution<float> n;
    Quaternion q{n(rng), n(rng), n(rng), n(rng)};
    NormalizeRotation(q);
    return q;
}

TEST(ShapePairsRandom, CapsuleAgainstTurnedBoxAgreesWithSampling) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.2f, 2), radius(0.05f, 1);
    int decided = 0, overlapping = 0;
    for (int i = 0; i < 3000; ++i) {
        WorldShape box = BoxShape({}, {size(rng), size(rng), size(rng)}, RandomRotation(rng));
        WorldShape capsule = CapsuleShape({pos(rng), pos(rng), pos(rng)}, radius(rng), 4 * size(rng));
        float gap = SampledGap(capsule, box);
        if (std::abs(gap) < 2e-3f) continue;  // too close to call by sampling
        ++decided;
        overlapping += gap < 0;
        EXPECT_EQ(ShapesOverlap(capsule, box), gap < 0) << "case " << i << " gap " << gap;
    }
    EXPECT_GT(decided, 2500);
    EXPECT_GT(overlapping, 300);
    EXPECT_LT(overlapping, decided - 300);
}

TEST(ShapePairsRandom, SphereAgainstEveryKindAgreesWithClosestPoint) {
    std::mt19937 rng(12);
    std::uniform_real_distribution<float> pos(-3, 3), size(0.2f, 2);
    for (int i = 0; i < 3000; ++i) {
        WorldShape other;
        switch (i % 3) {
            case 0:
                other = BoxShape({}, {size(rng), size(rng), size(rng)}, RandomRotation(rng));
                break;
            case 1:
                other = CapsuleShape({}, size(rng) / 2, 3 * size(rng));
                break;
            default:
                other = SphereShape({}, size(rng));
                break;
        }
        WorldShape sphere = SphereShape({pos(rng), pos(rng), pos(rng)}, size(rng));
        float gap = Distance(sphere.center, ShapeClosestPoint(other, sphere.center)) - sphere.radius;
        if (std::abs(gap) < 1e-4f) continue;
        EXPECT_EQ(ShapesOverlap(sphere, other), gap < 0) << "case " << i;
    }
}

}  // namespace
}  // namespace dm::physics
