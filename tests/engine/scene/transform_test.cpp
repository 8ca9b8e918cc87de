/*
 * Checks the transform hierarchy: how world and local poses follow from each other through
 * parents, how objects are attached and turned towards a point, and how unusable requests are
 * refused. All tests but the last create their objects through Make, which leaves them owned by
 * the fixture's world, and a log capture counts the warnings for refused changes. The last test
 * owns its objects itself, to delete them in a chosen order. Yaw is in degrees: 0 faces +z and 90
 * faces +x.
 */
#include "engine/scene/transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace dm {
namespace {

// Compares each component on its own with a small tolerance, since rotations in floats seldom give
// exact values.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Yaw of the world rotation. 180 and -180 are the same heading, so tests that expect a half turn
// compare absolute values.
float YawOf(const Transform& t) { return t.rotation().Yaw(); }

class TransformTest : public testing::Test {
protected:
    // The pose is set while the object is still a root, so it is at once its world and its local
    // pose. The world owns the object; the reference is good while the world keeps it.
    WorldObject& Make(const char* name, Vector3 position = {}, float yaw = 0) {
        auto* o = world.Add(std::make_unique<WorldObject>(name));
        o->transform().SetPositionAndRotation(position, Quaternion::AngleAxis(yaw, Vector3::Up()));
        return *o;
    }

    ManualClock clock;
    Random random;
    World world{clock, random};
    log::LogCapture logs;
};

TEST_F(TransformTest, WorldPoseOfNestedChildrenFollowsEveryAncestor) {
    // A mount turned to face east (+x), a rider one metre up on it, a lantern half a metre in front of
    // the rider: forward is +z locally, so the lantern ends up east of the mount.
    WorldObject& mount = Make("mount", {10, 0, 5}, 90);
    WorldObject& rider = Make("rider");
    WorldObject& lantern = Make("lantern");
    // Keeping the local values means the rider's untouched pose now counts from the mount, so it
    // sits on the mount at once and turns with it.
    ASSERT_TRUE(rider.transform().SetParent(&mount.transform(), KeepPose::Local));
    ASSERT_TRUE(lantern.transform().SetParent(&rider.transform(), KeepPose::Local));
    rider.transform().SetLocalPosition({0, 1, 0});
    lantern.transform().SetLocalPosition({0, 0, 0.5f});

    struct Case {
        const char* name;
        const Transform& t;
        Vector3 position;
        float yaw;
    };
    const Case cases[] = {
        {"mount", mount.transform(), {10, 0, 5}, 90},
        {"rider", rider.transform(), {10, 1, 5}, 90},
        {"lantern", lantern.transform(), {10.5f, 1, 5}, 90},
    };
    // For the lantern the offsets add up to (0, 1, 0.5) in the mount's space. A yaw of 90 turns +z
    // into +x, which gives (10.5, 1, 5).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(c.t.position(), c.position);
        EXPECT_NEAR(YawOf(c.t), c.yaw, 1e-3f);
    }

    // Moving and turning the root carries the whole chain.
    mount.transform().SetPositionAndRotation({0, 0, 0}, Quaternion::AngleAxis(180, Vector3::Up()));
    // After half a turn at the origin local +z points to world -z, so the lantern's 0.5 in front
    // becomes z = -0.5.
    ExpectNear(lantern.transform().position(), {0, 1, -0.5f});
    EXPECT_NEAR(std::abs(YawOf(lantern.transform())), 180, 1e-3f);
}

TEST_F(TransformTest, WorldSettersComputeLocalValuesUnderARotatedParent) {
    WorldObject& parent = Make("parent", {5, 0, 0}, 90);
    WorldObject& child = Make("child");
    child.transform().SetParent(&parent.transform(), KeepPose::Local);

    child.transform().SetPosition({5, 0, -2});  // two metres to the right of a parent facing east
    ExpectNear(child.transform().position(), {5, 0, -2});
    // The parent faces +x, so world -z is its local -x.
    ExpectNear(child.transform().localPosition(), {2, 0, 0});

    child.transform().SetRotation(Quaternion::AngleAxis(45, Vector3::Up()));
    EXPECT_NEAR(YawOf(child.transform()), 45, 1e-3f);
    // World rotation is the parent's turn followed by the local one: 90 + (-45) = 45.
    EXPECT_NEAR(child.transform().localRotation().Yaw(), -45, 1e-3f);
}

TEST_F(TransformTest, SetParentKeepsTheWorldPoseOrTheLocalValuesAsAsked) {
    struct Case {
        KeepPose keep;
        Vector3 expectedWorld;
        Vector3 expectedLocal;
    };
    // The parent is at (2, 0, 2) and the child at (1, 0, 1). Keeping the world pose leaves the
    // child in place and makes its local position (-1, 0, -1); keeping the local values moves it
    // to (3, 0, 3).
    const Case cases[] = {
        {KeepPose::World, {1, 0, 1}, {-1, 0, -1}},
        {KeepPose::Local, {3, 0, 3}, {1, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keep == KeepPose::World ? "keep world" : "keep local");
        WorldObject& parent = Make("parent", {2, 0, 2});
        WorldObject& child = Make("child", {1, 0, 1});
        ASSERT_TRUE(child.transform().SetParent(&parent.transform(), c.keep));
        ExpectNear(child.transform().position(), c.expectedWorld);
        ExpectNear(child.transform().localPosition(), c.expectedLocal);
        // Back to a root: the world pose stays by default.
        ASSERT_TRUE(child.transform().SetParent(nullptr));
        // Detaching leaves the child where attaching had put it, in both cases.
        ExpectNear(child.transform().position(), c.expectedWorld);
        EXPECT_EQ(child.transform().parent(), nullptr);
        EXPECT_TRUE(parent.transform().children().empty());
    }
}

TEST_F(TransformTest, CyclesAndForeignParentsAreRefused) {
    WorldObject& a = Make("a");
    WorldObject& b = Make("b");
    WorldObject& c = Make("c");
    ASSERT_TRUE(b.transform().SetParent(&a.transform()));
    ASSERT_TRUE(c.transform().SetParent(&b.transform()));

    // Neither an object itself nor anything below it can become its parent; the chain up to the
    // root would otherwise never end.
    EXPECT_FALSE(a.transform().SetParent(&a.transform()));
    EXPECT_FALSE(a.transform().SetParent(&c.transform()));  // c is below a
    // A refused call changes nothing, so `a` is still a root.
    EXPECT_EQ(a.transform().parent(), nullptr);
    EXPECT_TRUE(c.transform().IsChildOf(a.transform()));
    EXPECT_FALSE(a.transform().IsChildOf(c.transform()));
    EXPECT_EQ(&c.transform().root(), &a.transform());

    ManualClock otherClock;
    World other{otherClock, random};
    auto* stranger = other.Add(std::make_unique<WorldObject>("stranger"));
    // Both ends of a link must belong to the same world.
    EXPECT_FALSE(stranger->transform().SetParent(&a.transform()));
    // One warning for each of the three refused calls; the two accepted ones log nothing.
    EXPECT_EQ(logs.Count(spdlog::level::warn), 3u);
}

TEST_F(TransformTest, ChildrenKeepTheOrderTheyWereAttachedIn) {
    WorldObject& parent = Make("parent");
    WorldObject& first = Make("first");
    WorldObject& second = Make("second");
    WorldObject& third = Make("third");
    for (WorldObject* o : {&first, &second, &third}) o->transform().SetParent(&parent.transform());
    // Attaching again puts a child at the end and does not give it back its old place, so the
    // order becomes first, third, second.
    second.transform().SetParent(nullptr);
    second.transform().SetParent(&parent.transform());
    const auto& children = parent.transform().children();
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[0], &first.transform());
    EXPECT_EQ(children[1], &third.transform());
    EXPECT_EQ(children[2], &second.transform());
}

TEST_F(TransformTest, FaceYTurnsAboutTheVerticalAxisOnly) {
    struct Case {
        Vector3 point;
        float expectedYaw;
    };
    const Case cases[] = {
        {{0, 0, 10}, 0},     // north
        {{10, 50, 0}, 90},   // east, far above: the height is ignored
        {{0, -3, -10}, 180}, // south, below
        {{-10, 0, 0}, -90},  // west
        {{5, 0, 5}, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "towards " << c.point.x << ", " << c.point.y << ", " << c.point.z);
        // Starts at a yaw of 30, which none of the cases expects, so a FaceY that did nothing
        // would fail.
        WorldObject& o = Make("looker", {0, 0, 0}, 30);
        o.transform().FaceY(c.point);
        EXPECT_NEAR(std::abs(YawOf(o.transform())), std::abs(c.expectedYaw), 1e-3f);
        // A half turn may come back as 180 or -180, so the sign is checked only for the other
        // headings.
        if (c.expectedYaw != 180) {
            EXPECT_NEAR(YawOf(o.transform()), c.expectedYaw, 1e-3f);
        }
        // The forward direction has no height even for points far above or below: the object turns
        // but does not tilt.
        ExpectNear(o.transform().forward(), Vector3{c.point.x, 0, c.point.z}.Normalized());
    }
}

// Without a horizontal distance to the point there is no direction to turn to, so the old yaw of
// 30 has to stay.
TEST_F(TransformTest, FaceYOnThePointItselfOrStraightAboveKeepsTheRotation) {
    WorldObject& o = Make("looker", {1, 0, 1}, 30);
    o.transform().FaceY({1, 0, 1});
    EXPECT_NEAR(YawOf(o.transform()), 30, 1e-3f);
    o.transform().FaceY({1, 20, 1});
    EXPECT_NEAR(YawOf(o.transform()), 30, 1e-3f);
}

TEST_F(TransformTest, FaceYUnderATurnedParentFacesThePointInTheWorld) {
    WorldObject& parent = Make("parent", {0, 0, 0}, 120);
    WorldObject& child = Make("child");
    child.transform().SetParent(&parent.transform(), KeepPose::Local);
    child.transform().SetLocalPosition({0, 0, 2});
    Vector3 here = child.transform().position();
    // The target is five units along +z from the child's place in the world, so its world yaw must
    // be 0 although the parent is turned by 120. Turning in local space alone would leave the
    // child facing 120.
    child.transform().FaceY(here + Vector3{0, 0, 5});
    EXPECT_NEAR(YawOf(child.transform()), 0, 1e-3f);
}

TEST_F(TransformTest, PointsConvertBetweenLocalAndWorldSpace) {
    WorldObject& o = Make("o", {3, 1, -2}, 90);
    // Two units forward at a yaw of 90 is +x, so (3, 1, -2) becomes (5, 1, -2); the inverse has to
    // lead back to the same local point.
    Vector3 world = o.transform().TransformPoint({0, 0, 2});
    ExpectNear(world, {5, 1, -2});
    ExpectNear(o.transform().InverseTransformPoint(world), {0, 0, 2});
}

TEST_F(TransformTest, UnusableValuesAreLoggedAndIgnored) {
    WorldObject& o = Make("o", {1, 2, 3}, 10);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    o.transform().SetPosition({nan, 0, 0});
    // A rotation of length zero cannot be scaled to unit length, and a NaN would spread to the
    // poses of all objects below.
    o.transform().SetRotation({0, 0, 0, 0});
    o.transform().SetRotation({nan, 0, 0, 1});
    ExpectNear(o.transform().position(), {1, 2, 3});
    EXPECT_NEAR(YawOf(o.transform()), 10, 1e-3f);
    // One warning per refused call, and the pose from Make is untouched.
    EXPECT_EQ(logs.Count(spdlog::level::warn), 3u);
}

TEST_F(TransformTest, RotationsAreStoredAtUnitLength) {
    WorldObject& o = Make("o");
    o.transform().SetRotation({0, 2, 0, 2});  // 90 degrees about y, scaled by 2*sqrt(2)
    // The length of (0, 2, 0, 2) is the square root of 8, about 2.83, so the stored value is about
    // (0, 0.707, 0, 0.707).
    Quaternion q = o.transform().localRotation();
    EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-5f);
    // At unit length the rotation turns +z into +x and keeps the distance of 1; a scaled one could
    // stretch the point.
    ExpectNear(o.transform().TransformPoint({0, 0, 1}), {1, 0, 0});
}

// Being a child does not mean being owned: each pointer here deletes its own object. A deleted
// child must leave its parent's list and a deleted parent must clear its children's link, or the
// survivors would point at freed memory.
TEST(StandaloneTransformTest, DeletingAParentMakesItsChildrenRootsAndDeletingAChildLeavesItsParent) {
    auto parent = std::make_unique<WorldObject>("parent");
    auto child = std::make_unique<WorldObject>("child");
    auto grandchild = std::make_unique<WorldObject>("grandchild");
    ASSERT_TRUE(child->transform().SetParent(&parent->transform()));
    ASSERT_TRUE(grandchild->transform().SetParent(&child->transform()));

    grandchild.reset();
    EXPECT_TRUE(child->transform().children().empty());
    parent.reset();
    EXPECT_EQ(child->transform().parent(), nullptr);
}

}  // namespace
}  // namespace dm
