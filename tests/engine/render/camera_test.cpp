/*
 * Checks the camera's projection to pixels, the rays that lead back from pixels, the clip-space
 * depth range and the culling of spheres. Most tests use a camera with a 90 degree field of view,
 * where the tangent of the half angle is 1 and expected values can be worked out by hand.
 * Projection and rays are also tested against each other: a point is projected, and the ray
 * through the resulting pixel must meet it again. Pixel y grows downwards while world y grows
 * upwards.
 */
#include "engine/render/camera.h"

#include <gtest/gtest.h>

namespace dm {
namespace {

// The centre is (100, 100), and with the 90 degree camera a slope of 1 to the side is 100 pixels.
constexpr Vector2 kSquare{200, 200};

// A camera at the origin looking north with a 90 degree field of view: on a square viewport a point one
// unit ahead and one unit to the side lands exactly on the edge.
Camera NorthFacing() {
    Camera c;
    c.position = {0, 0, 0};
    c.target = {0, 0, 1};
    c.fieldOfView = 90;
    return c;
}

struct ProjectCase {
    // This becomes the suffix of the gtest name, so it must be unique in its list and hold only
    // letters, digits and underscores.
    const char* name;
    Vector3 world;
    Vector2 screen;
    // Distance along the view direction, not to the point itself: {1, 0, 1} has depth 1, not
    // 1.414.
    float depth;
};

class ProjectionTest : public ::testing::TestWithParam<ProjectCase> {};

TEST_P(ProjectionTest, WorldPointsLandWhereThePerspectivePutsThem) {
    auto p = NorthFacing().WorldToScreen(GetParam().world, kSquare);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->position.x, GetParam().screen.x, 1e-3);
    EXPECT_NEAR(p->position.y, GetParam().screen.y, 1e-3);
    EXPECT_NEAR(p->depth, GetParam().depth, 1e-4);
}

// For halfway_down_right, x is 100 + 100 * 1/4 = 125 and y is 100 - 100 * (-1/4) = 125. The last
// row gives 100 + 100 * 3 = 400, outside the 200 pixel viewport: the position is still returned,
// so callers must check the bounds themselves.
INSTANTIATE_TEST_SUITE_P(Points, ProjectionTest,
                         ::testing::Values(ProjectCase{"ahead", {0, 0, 5}, {100, 100}, 5},
                                           ProjectCase{"east_edge", {1, 0, 1}, {200, 100}, 1},
                                           ProjectCase{"west_edge", {-1, 0, 1}, {0, 100}, 1},
                                           ProjectCase{"top_edge", {0, 1, 1}, {100, 0}, 1},
                                           ProjectCase{"halfway_down_right", {1, -1, 4}, {125, 125}, 4},
                                           ProjectCase{"beyond_the_edge", {3, 0, 1}, {400, 100}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CameraTest, PointsBehindOrBesideTheCameraHaveNoScreenPosition) {
    const Camera c = NorthFacing();
    EXPECT_FALSE(c.WorldToScreen({0, 0, -1}, kSquare).has_value());
    // This point lies exactly beside the camera, at depth 0, where the perspective division has no
    // result.
    EXPECT_FALSE(c.WorldToScreen({5, 0, 0}, kSquare).has_value());
}

TEST(CameraTest, FromAboveWithNorthUpEastIsOnTheRight) {
    Camera c;
    c.position = {0, 50, 0};
    c.target = {0, 0, 0};
    // The camera looks straight down, so its up vector must be horizontal. A vertical one would be
    // parallel to the view and leave the sideways axis undefined.
    c.up = Vector3::Forward();
    auto east = c.WorldToScreen({10, 0, 0}, {800, 600});
    auto north = c.WorldToScreen({0, 0, 10}, {800, 600});
    ASSERT_TRUE(east && north);
    EXPECT_GT(east->position.x, 400);
    EXPECT_NEAR(east->position.y, 300, 1e-3);
    EXPECT_LT(north->position.y, 300);
    EXPECT_NEAR(north->position.x, 400, 1e-3);
}

// The field of view is vertical: height alone sets the scale, and a wider viewport shows more at
// the sides. Here x is 1 / 2 of the half width of 200, which is 100 pixels from the centre, and y
// reaches the top edge.
TEST(CameraTest, AWideViewportStretchesSidewaysOnly) {
    const Camera c = NorthFacing();
    auto p = c.WorldToScreen({1, 1, 1}, {400, 200});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->position.x, 200 + 100, 1e-3);  // x is divided by the aspect of 2
    EXPECT_NEAR(p->position.y, 0, 1e-3);
}

TEST(CameraTest, ScreenRaysPassThroughWhatShowsAtThatPoint) {
    Camera c;
    c.position = {3, 12, -9};
    c.target = {1, 0, 2};
    c.fieldOfView = 55;
    const Vector2 viewport{1280, 720};
    const Vector3 points[] = {{1, 0, 2}, {6, 1, 4}, {-4, 0, 7}, {2, 3, -1}};
    for (Vector3 world : points) {
        auto screen = c.WorldToScreen(world, viewport);
        ASSERT_TRUE(screen);
        const CameraRay ray = c.ScreenPointToRay(screen->position, viewport);
        EXPECT_NEAR(ray.direction.Magnitude(), 1, 1e-5);
        // The point lies on the ray: its offset from the origin is parallel to the direction.
        const Vector3 offset = world - ray.origin;
        // The cross product of two unit vectors is the sine of the angle between them, which is
        // also 0 when they are opposite. The dot product below rules that out.
        EXPECT_NEAR(Cross(offset.Normalized(), ray.direction).Magnitude(), 0, 1e-4);
        EXPECT_GT(Dot(offset, ray.direction), 0);
    }
    const CameraRay centre = c.ScreenPointToRay({640, 360}, viewport);
    EXPECT_NEAR(Dot(centre.direction, c.Forward()), 1, 1e-5);
}

TEST(CameraTest, LookingFromARotationFacesAlongItsForwardAxis) {
    // The follow camera's rotation: 45 degrees down, turned to face east.
    const Camera c = Camera::LookingFrom({0, 10, 0}, Quaternion::Euler(45, 90, 0));
    const Vector3 f = c.Forward();
    EXPECT_NEAR(f.x, 0.7071f, 1e-3);
    EXPECT_NEAR(f.y, -0.7071f, 1e-3);
    EXPECT_NEAR(f.z, 0, 1e-3);
    // Going 45 degrees down from a height of 10 reaches the ground 10 units east, so this point
    // must land in the centre of the screen.
    auto below = c.WorldToScreen({10, 0, 0}, {800, 600});
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->position.x, 400, 1e-2);
    EXPECT_NEAR(below->position.y, 300, 1e-2);
}

TEST(CameraTest, ViewProjectionMapsNearAndFarToTheClipRange) {
    Camera c = NorthFacing();
    c.nearPlane = 0.5f;
    c.farPlane = 100;
    const Mat4 m = c.ViewProjection(kSquare);
    float nearClip[4], farClip[4];
    m.Transform({0, 0, 0.5f}, nearClip);
    m.Transform({0, 0, 100}, farClip);
    // Clip coordinates count only after division by w, the fourth component. Near maps to -1 and
    // far to 1, not to a range from 0 to 1.
    EXPECT_NEAR(nearClip[2] / nearClip[3], -1, 1e-4);
    EXPECT_NEAR(farClip[2] / farClip[3], 1, 1e-4);
}

// What the north-facing camera's frustum keeps: the 90 degree view spans x and y within +-z ahead.
struct FrustumCase {
    const char* name;
    Vector3 center;
    float radius;
    bool seen;
};

class FrustumTest : public ::testing::TestWithParam<FrustumCase> {};

TEST_P(FrustumTest, LeavesOutOnlySpheresWhollyOutsideTheView) {
    const ViewFrustum frustum(NorthFacing().ViewProjection(kSquare));
    EXPECT_EQ(frustum.SeesSphere(GetParam().center, GetParam().radius), GetParam().seen);
}

// The east side is the plane x = z. The centre {11, 0, 10} is 1 / 1.414 = 0.71 outside it, less
// than its radius of 1, so it is seen; {11.5, 0, 10} is 1.06 outside with a radius of 0.3, so it
// is not. The far plane row relies on the camera's default, which must stay nearer than 1100 - 10
// = 1090.
INSTANTIATE_TEST_SUITE_P(Spheres, FrustumTest,
                         ::testing::Values(FrustumCase{"ahead", {0, 0, 10}, 1, true},
                                           FrustumCase{"behind", {0, 0, -10}, 1, false},
                                           FrustumCase{"behind_but_reaching_past_the_camera", {0, 0, -0.5f}, 1, true},
                                           FrustumCase{"far_east", {30, 0, 10}, 1, false},
                                           FrustumCase{"touching_the_east_edge", {11, 0, 10}, 1, true},
                                           FrustumCase{"just_past_the_east_edge", {11.5f, 0, 10}, 0.3f, false},
                                           FrustumCase{"below", {0, -30, 10}, 1, false},
                                           FrustumCase{"above", {0, 30, 10}, 1, false},
                                           FrustumCase{"beyond_the_far_plane", {0, 0, 1100}, 10, false},
                                           FrustumCase{"around_the_camera", {0, 0, 0}, 0.5f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A default frustum culls nothing, not even a single point a million units behind, so it can stand
// for having no view to test against.
TEST(CameraTest, AFrustumOfNoCameraSeesEverything) {
    EXPECT_TRUE(ViewFrustum().SeesSphere({0, 0, -1e6f}, 0));
}

}  // namespace
}  // namespace dm
