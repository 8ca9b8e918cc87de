// Bounds and closest points of placed colliders, for each kind of shape, turned and offset.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "physics_test_util.h"

namespace dm::physics {
namespace {

using testing::Near;
using testing::Yaw;

// The shape descriptions and the SetPose call must name the same owner, or the pose would not
// place the collider under test.
constexpr ObjectId kOwner = 7;

// The collider's centre in desc is relative to its owner, while the expected bounds, the query and
// the closest point are in world space. Extents are half sizes.
struct GeometryCase {
    std::string name;
    ColliderDesc desc;
    Pose pose;
    Vector3 boundsCenter;
    Vector3 boundsExtents;
    Vector3 query;
    Vector3 closest;
};

// Failure messages name the case rather than dumping its bytes.
void PrintTo(const GeometryCase& c, std::ostream* os) { *os << c.name; }

class ColliderGeometry : public ::testing::TestWithParam<GeometryCase> {};

// Runs once per table row, in a world of its own, so no other collider or earlier pose can affect
// the result.
TEST_P(ColliderGeometry, BoundsAndClosestPoint) {
    const GeometryCase& c = GetParam();
    PhysicsWorld world;
    // The owner's rotation also swings the collider's offset: a centre at (0, 0, 3) under Yaw(90)
    // lands at (3, 0, 0).
    world.SetPose(kOwner, c.pose.position, c.pose.rotation);
    ColliderId id = world.Add(c.desc);
    // The checks below need a valid id, so a refused collider ends the case here.
    ASSERT_NE(id, kNoCollider);

    auto bounds = world.WorldBounds(id);
    ASSERT_TRUE(bounds.has_value());
    EXPECT_TRUE(Near(bounds->center, c.boundsCenter)) << "bounds centre";
    // Bounds stay aligned to the world axes, so turning a box changes them: half sizes (2, 1, 0.5)
    // under Yaw(90) become (0.5, 1, 2).
    EXPECT_TRUE(Near(bounds->extents, c.boundsExtents)) << "bounds extents";

    // A query inside the shape gives back the query point itself; outside, the nearest surface
    // point. For the capsule's bottom cap, the segment ends at (0, 0.5, 0) and the query (3, -3.5,
    // 0) is offset from it by (3, -4, 0), of length 5. Scaled to the radius 0.5 that is (0.3,
    // -0.4, 0), which gives (0.3, 0.1, 0).
    auto closest = world.ClosestPoint(id, c.query);
    ASSERT_TRUE(closest.has_value());
    EXPECT_TRUE(Near(*closest, c.closest)) << "closest point";
}

// No offset and no turn, so the expected values follow from the shape's own numbers.
const Pose kAtOrigin{};
// Along x such a box reaches cos 45 + sin 45 = 1.414, which serves both as its bounds extent and
// as the position of its corner. The face is still 1 from the centre, so a query along the
// diagonal lands at 0.707 in x and z.
const float kHalfDiagonal = std::sqrt(2.0f);  // of a square of half size 1 turned by 45 degrees

// One case a line or two: shape, owner pose, expected bounds centre and extents, query point, closest point.
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderGeometry,
    ::testing::Values(
        GeometryCase{"BoxOutsideFace", ColliderDesc::Box(kOwner, {0, 1, 0}, {1, 1, 2}), {{10, 0, 0}, {}},
                     {10, 1, 0}, {1, 1, 2}, {15, 1, 0}, {11, 1, 0}},
        GeometryCase{"BoxOutsideCorner", ColliderDesc::Box(kOwner, {0, 1, 0}, {1, 1, 2}), {{10, 0, 0}, {}},
                     {10, 1, 0}, {1, 1, 2}, {8, 5, -5}, {9, 2, -2}},
        GeometryCase{"BoxInsideGivesThePoint", ColliderDesc::Box(kOwner, {0, 1, 0}, {1, 1, 2}), {{10, 0, 0}, {}},
                     {10, 1, 0}, {1, 1, 2}, {10.5f, 1.5f, 1}, {10.5f, 1.5f, 1}},
        // Turned a quarter clockwise, the box's local x runs along world -z.
        GeometryCase{"BoxYawedQuarter", ColliderDesc::Box(kOwner, {}, {2, 1, 0.5f}), {{}, Yaw(90)}, {},
                     {0.5f, 1, 2}, {0, 0, -5}, {0, 0, -2}},
        GeometryCase{"BoxYawedEighthCorner", ColliderDesc::Box(kOwner, {}, {1, 1, 1}), {{}, Yaw(45)}, {},
                     {kHalfDiagonal, 1, kHalfDiagonal}, {5, 0, 0}, {kHalfDiagonal, 0, 0}},
        GeometryCase{"BoxYawedEighthFace", ColliderDesc::Box(kOwner, {}, {1, 1, 1}), {{}, Yaw(45)}, {},
                     {kHalfDiagonal, 1, kHalfDiagonal}, {3, 0, 3}, {0.70710678f, 0, 0.70710678f}},
        GeometryCase{"BoxOffsetTurnsWithOwner", ColliderDesc::Box(kOwner, {0, 0, 3}, {1, 1, 1}), {{}, Yaw(90)},
                     {3, 0, 0}, {1, 1, 1}, {3, 0, 0}, {3, 0, 0}},
        GeometryCase{"BoxPitched", ColliderDesc::Box(kOwner, {}, {1, 2, 3}),
                     {{}, Quaternion::AngleAxis(90, Vector3::Right())}, {}, {1, 3, 2}, {0, 10, 0}, {0, 3, 0}},
        GeometryCase{"CapsuleSide", ColliderDesc::Capsule(kOwner, {0, 1, 0}, 0.5f, 2), kAtOrigin, {0, 1, 0},
                     {0.5f, 1, 0.5f}, {3, 1, 0}, {0.5f, 1, 0}},
        GeometryCase{"CapsuleTop", ColliderDesc::Capsule(kOwner, {0, 1, 0}, 0.5f, 2), kAtOrigin, {0, 1, 0},
                     {0.5f, 1, 0.5f}, {0, 5, 0}, {0, 2, 0}},
        GeometryCase{"CapsuleBottomCapDiagonal", ColliderDesc::Capsule(kOwner, {0, 1, 0}, 0.5f, 2), kAtOrigin,
                     {0, 1, 0}, {0.5f, 1, 0.5f}, {3, -3.5f, 0}, {0.3f, 0.1f, 0}},
        GeometryCase{"CapsuleInsideGivesThePoint", ColliderDesc::Capsule(kOwner, {0, 1, 0}, 0.5f, 2), kAtOrigin,
                     {0, 1, 0}, {0.5f, 1, 0.5f}, {0.1f, 1.9f, 0.1f}, {0.1f, 1.9f, 0.1f}},
        GeometryCase{"CapsuleShorterThanItsWidthIsABall", ColliderDesc::Capsule(kOwner, {}, 1, 1), kAtOrigin, {},
                     {1, 1, 1}, {0, 4, 0}, {0, 1, 0}},
        // A tilted owner moves the capsule's centre but the capsule stays upright.
        GeometryCase{"CapsuleStaysUprightWhenOwnerTilts", ColliderDesc::Capsule(kOwner, {0, 1, 0}, 0.5f, 2),
                     {{5, 0, 0}, Quaternion::AngleAxis(90, Vector3::Forward())}, {4, 0, 0}, {0.5f, 1, 0.5f},
                     {4, 10, 0}, {4, 1, 0}},
        GeometryCase{"Sphere", ColliderDesc::Sphere(kOwner, {1, 2, 3}, 2), kAtOrigin, {1, 2, 3}, {2, 2, 2},
                     {1, 2, 10}, {1, 2, 5}}),
    [](const auto& info) { return info.param.name; });
// clang-format on

TEST(ColliderGeometryUnknown, UnknownIdsLogAndGiveNothing) {
    // Has to exist before the calls below, so that their warnings are counted.
    log::LogCapture capture;
    PhysicsWorld world;
    // The world is empty, so 42 names no collider. The result is an empty optional rather than a
    // box of size zero, which a caller could mistake for real bounds.
    EXPECT_FALSE(world.WorldBounds(42).has_value());
    EXPECT_FALSE(world.ClosestPoint(42, {}).has_value());
    // One warning for each of the two calls.
    EXPECT_EQ(capture.Count(spdlog::level::warn), 2u);
}

}  // namespace
}  // namespace dm::physics
