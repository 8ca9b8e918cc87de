/*
 * Pins down the conventions of the vector, quaternion and box math: axis directions, the order of
 * Euler turns, the sign and range of headings, and which box edges count as inside. Most tests
 * walk a table of hand-worked cases, with SCOPED_TRACE naming the failing row. Rotations are
 * judged mainly by what they do to known vectors instead of by their components, so q and -q,
 * which turn alike, both pass.
 */
#include "engine/core/math.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

constexpr float kEps = 1e-5f;

// Compares each component on its own, so the distance between the two points may slightly exceed
// eps.
void ExpectNear(Vector3 actual, Vector3 expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

float Norm(Quaternion q) { return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w); }

// y up, x east, z north; a positive turn about y goes from north to east (clockwise seen from above).
TEST(Quaternion, EulerRotatesAboutEachAxis) {
    struct Case {
        Vector3 euler;
        Vector3 input, expected;
    };
    // Each row turns one input vector. A single-axis row fixes the sign of that axis; the rows
    // with two angles fail if the turns are applied in another order.
    const Case cases[] = {
        {{0, 90, 0}, Vector3::Forward(), Vector3::Right()},
        {{0, -90, 0}, Vector3::Forward(), {-1, 0, 0}},
        {{0, 180, 0}, Vector3::Forward(), {0, 0, -1}},
        {{90, 0, 0}, Vector3::Forward(), {0, -1, 0}},
        {{90, 0, 0}, Vector3::Up(), Vector3::Forward()},
        {{0, 0, 90}, Vector3::Right(), Vector3::Up()},
        {{0, 45, 0}, Vector3::Forward(), {std::sqrt(0.5f), 0, std::sqrt(0.5f)}},
        // Order z, then x, then y: only that order gives these.
        {{90, 90, 0}, Vector3::Up(), Vector3::Right()},       // x: up -> forward, then y: forward -> right
        {{90, 0, 90}, Vector3::Right(), Vector3::Forward()},  // z: right -> up, then x: up -> forward
        {{0, 90, 90}, Vector3::Right(), Vector3::Up()},       // z: right -> up, which y leaves alone
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "euler " << c.euler.x << ", " << c.euler.y << ", " << c.euler.z);
        Quaternion q = Quaternion::Euler(c.euler.x, c.euler.y, c.euler.z);
        EXPECT_NEAR(Norm(q), 1.0f, kEps);
        ExpectNear(q * c.input, c.expected);
    }
}

TEST(Quaternion, AngleAxisTurnsAboutAnyAxisAndKeepsLengths) {
    ExpectNear(Quaternion::AngleAxis(90, Vector3::Up()) * Vector3{1, 0, 0}, {0, 0, -1});
    ExpectNear(Quaternion::AngleAxis(120, {1, 1, 1}) * Vector3{1, 0, 0}, {0, 1, 0});  // cycles the axes
    ExpectNear(Quaternion::AngleAxis(90, {0, 5, 0}) * Vector3{2, 0, 0}, {0, 0, -2});  // axis length is irrelevant
    Vector3 v{3, -4, 12};
    // The length of (3, -4, 12) is sqrt(9 + 16 + 144) = 13. The tolerance is wider than kEps
    // because rounding error grows with the length.
    EXPECT_NEAR((Quaternion::Euler(10, 20, 30) * v).Magnitude(), 13.0f, 1e-4f);
}

TEST(Quaternion, ProductComposesAndInverseUndoes) {
    Quaternion a = Quaternion::Euler(30, 0, 0), b = Quaternion::Euler(0, 60, 15);
    Vector3 v{1, 2, 3};
    // The right factor acts first: b turns v, then a turns the result.
    ExpectNear((a * b) * v, a * (b * v));
    ExpectNear(a.Inverse() * (a * v), v);
    ExpectNear(Quaternion::Identity() * v, v);
}

TEST(Quaternion, LookRotationTurnsForwardTowardsTheDirection) {
    // The list mixes unit and longer vectors, such as (3, 0, 4) of length 5, and ends with
    // straight up and straight down, where the view is parallel to the world's up.
    const Vector3 directions[] = {{0, 0, 1}, {1, 0, 0},  {0, 0, -1}, {-1, 0, 0},
                                  {3, 0, 4}, {1, 2, -2}, {0, 1, 0},  {0, -1, 0}};
    for (const auto& d : directions) {
        SCOPED_TRACE(testing::Message() << "direction " << d.x << ", " << d.y << ", " << d.z);
        Quaternion q = Quaternion::LookRotation(d);
        EXPECT_NEAR(Norm(q), 1.0f, kEps);
        ExpectNear(q * Vector3::Forward(), d.Normalized());
        Vector3 up = q * Vector3::Up();
        EXPECT_NEAR(Dot(up, d.Normalized()), 0.0f, kEps);  // up stays perpendicular to the view
        // Looking straight up or down, any perpendicular up vector is horizontal and has y = 0, so
        // the check applies only to directions with a horizontal part.
        if (d.Flat().SqrMagnitude() > 0) {
            EXPECT_GT(up.y, 0.0f);  // and on the side of the world's up
        }
    }
}

TEST(Quaternion, LookRotationKeepsTheGivenUp) {
    // The given up is already perpendicular to the direction, so it can be kept exactly; a tilted
    // one could not be.
    Quaternion q = Quaternion::LookRotation({0, 0, 1}, {1, 0, 0});  // rolled onto its side
    ExpectNear(q * Vector3::Forward(), {0, 0, 1});
    ExpectNear(q * Vector3::Up(), {1, 0, 0});
}

TEST(Quaternion, LookRotationOfNothingIsIdentity) {
    EXPECT_EQ(Quaternion::LookRotation(Vector3::Zero()), Quaternion::Identity());
}

TEST(Quaternion, YawIsTheHeadingClockwiseFromNorth) {
    struct Case {
        Quaternion q;
        float yaw;
    };
    // A turn of 200 degrees comes back as 200 - 360 = -160. The direction (-1, 0, -1) points
    // south-west, which is 135 degrees anticlockwise from north, hence -135.
    const Case cases[] = {
        {Quaternion::Identity(), 0},
        {Quaternion::Euler(0, 30, 0), 30},
        {Quaternion::Euler(0, -120, 0), -120},
        {Quaternion::Euler(0, 200, 0), -160},  // headings come back within (-180, 180]
        {Quaternion::Euler(25, 70, 0), 70},    // pitch does not change the heading
        {Quaternion::LookRotation({1, 0, 0}), 90},
        {Quaternion::LookRotation({-1, 0, -1}), -135},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "expected " << c.yaw);
        EXPECT_NEAR(c.q.Yaw(), c.yaw, 1e-3f);
    }
    // Rounding may put a half turn on either side of the wrap, so both 180 and -180 are accepted.
    EXPECT_NEAR(std::abs(Quaternion::Euler(0, 180, 0).Yaw()), 180.0f, 1e-3f);
}

TEST(Bounds, ClosestPointClampsToTheBox) {
    // This form takes the centre and the half sizes, unlike FromMinMax: z runs from 3 - 2 to 3 +
    // 2.
    Bounds box{{1, 2, 3}, {1, 1, 2}};  // x 0..2, y 1..3, z 1..5
    struct Case {
        Vector3 p, expected;
    };
    // Each coordinate is clamped by itself: for (-4, 0, 3), x rises to 0, y rises to 1 and z
    // stays.
    const Case cases[] = {
        {{1, 2, 3}, {1, 2, 3}},   // inside: itself
        {{2, 3, 5}, {2, 3, 5}},   // on a corner
        {{5, 2, 3}, {2, 2, 3}},   // beyond one face
        {{-4, 0, 3}, {0, 1, 3}},  // beyond an edge
        {{9, -9, 9}, {2, 1, 5}},  // beyond a corner
        {{1, 2.5f, -0.5f}, {1, 2.5f, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "point " << c.p.x << ", " << c.p.y << ", " << c.p.z);
        ExpectNear(box.ClosestPoint(c.p), c.expected);
    }
}

TEST(Bounds, IntersectsWhenOverlappingOrTouchingOnEveryAxis) {
    Bounds a = Bounds::FromMinMax({0, 0, 0}, {2, 2, 2});
    struct Case {
        Bounds b;
        bool intersects;
        const char* what;
    };
    // A gap along one axis is enough to separate two boxes, even when they overlap on the other
    // two. Sharing a face counts as intersecting.
    const Case cases[] = {
        {Bounds::FromMinMax({1, 1, 1}, {3, 3, 3}), true, "overlapping corner"},
        {Bounds::FromMinMax({0.5f, 0.5f, 0.5f}, {1, 1, 1}), true, "inside"},
        {Bounds::FromMinMax({-1, -1, -1}, {3, 3, 3}), true, "around"},
        {Bounds::FromMinMax({2, 0, 0}, {3, 2, 2}), true, "touching a face"},
        {Bounds::FromMinMax({2.01f, 0, 0}, {3, 2, 2}), false, "apart along x"},
        {Bounds::FromMinMax({0, 3, 0}, {2, 4, 2}), false, "apart along y only"},
        {Bounds::FromMinMax({0, 0, -3}, {2, 2, -0.5f}), false, "apart along z only"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(a.Intersects(c.b), c.intersects);
        // The answer must not depend on which box is asked.
        EXPECT_EQ(c.b.Intersects(a), c.intersects);
    }
}

TEST(Bounds, ContainsIncludesTheFaces) {
    Bounds box = Bounds::FromMinMax({0, 0, 0}, {1, 2, 3});
    EXPECT_TRUE(box.Contains({0, 0, 0}));
    EXPECT_TRUE(box.Contains({1, 2, 3}));
    EXPECT_TRUE(box.Contains({0.5f, 1, 1.5f}));
    EXPECT_FALSE(box.Contains({0.5f, 2.1f, 1}));
    // Size is the full edge length, not the half size that the constructor takes.
    ExpectNear(box.Size(), {1, 2, 3});
}

TEST(MoveTowards, StepsAtMostMaxDeltaAndNeverOvershoots) {
    struct Case {
        Vector3 from, to;
        float maxDelta;
        Vector3 expected;
    };
    // The step runs along the straight line: (3, 4, 0) is 5 away, so 2.5 goes halfway, to (1.5, 2,
    // 0). When from equals to the distance is zero, and dividing by it would give NaN, which fails
    // the comparison.
    const Case cases[] = {
        {{0, 0, 0}, {10, 0, 0}, 3, {3, 0, 0}},      {{1, 1, 1}, {1, 1, -4}, 2, {1, 1, -1}},
        {{0, 0, 0}, {3, 4, 0}, 2.5f, {1.5f, 2, 0}}, {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},  // exactly there
        {{0, 0, 0}, {3, 4, 0}, 100, {3, 4, 0}},                                            // no overshoot
        {{2, 2, 2}, {2, 2, 2}, 1, {2, 2, 2}},                                              // already there
        {{0, 0, 0}, {3, 4, 0}, 0, {0, 0, 0}},                                              // no step
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "to " << c.to.x << ", " << c.to.y << ", " << c.to.z << " by " << c.maxDelta);
        ExpectNear(MoveTowards(c.from, c.to, c.maxDelta), c.expected);
    }
}

}  // namespace
}  // namespace dm
