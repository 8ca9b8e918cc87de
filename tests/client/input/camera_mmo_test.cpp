// The follow camera: where it stands behind its target, how the wheel and a pinch zoom within the limits,
// and how an obstacle between the target and the camera pulls the camera in front of it.
#include <gtest/gtest.h>

#include <cmath>

#include "client/camera_mmo.h"
#include "support/server_harness.h"
#include "world/player/player.h"
#include "world/scene_loader.h"

namespace dm {
namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

const float kHalfRoot2 = std::sqrt(0.5f);

TEST(CameraMmoTest, LooksEastAndFortyFiveDegreesDown) {
    ExpectNear(CameraMMO::Forward(), {kHalfRoot2, -kHalfRoot2, 0});
    // The renderer's camera looks the same way from the same place.
    CameraMMO mmo;
    mmo.Update(Vector3{10, 0, 10}, ui::InputState(), false, {});
    const Camera camera = mmo.camera();
    ExpectNear(camera.position, mmo.position());
    ExpectNear(camera.Forward(), CameraMMO::Forward());
}

TEST(CameraMmoTest, StandsBehindTheTargetAtTheDistance) {
    CameraMMO mmo;
    mmo.offset = {0, 2, 0};
    mmo.distance = 10;
    mmo.Update(Vector3{100, 0, 50}, ui::InputState(), false, {});
    // Base (100, 2, 50), ten units back along the view: west and up by 10 / sqrt(2) each.
    ExpectNear(mmo.position(), {100 - 10 * kHalfRoot2, 2 + 10 * kHalfRoot2, 50});
    EXPECT_NEAR(Distance(mmo.position(), Vector3{100, 2, 50}), 10, 1e-3f);
}

TEST(CameraMmoTest, KeepsItsPoseWithoutATarget) {
    CameraMMO mmo;
    mmo.Update(Vector3{5, 0, 5}, ui::InputState(), false, {});
    const Vector3 before = mmo.position();
    ui::InputState input;
    input.SetMousePosition({1, 1});
    input.AddWheel(1);
    mmo.Update(std::nullopt, input, false, {});
    ExpectNear(mmo.position(), before);
    EXPECT_EQ(mmo.distance, 20);
}

struct ZoomCase {
    const char* name;
    float wheel;  // with a mouse present
    float startDistance;
    bool overUi;
    float expected;
};

TEST(CameraMmoTest, TheWheelZoomsBySignWithinTheLimits) {
    const ZoomCase cases[] = {
        {"one step in", 1, 20, false, 18.5f},
        {"a fast flick is still one step", 7.5f, 20, false, 18.5f},
        {"one step out", -0.2f, 20, false, 21.5f},
        {"no wheel", 0, 20, false, 20},
        {"stops at the minimum", 1, 3.5f, false, 3},
        {"stops at the maximum", -1, 39.9f, false, 40},
        {"over a panel nothing changes", 1, 20, true, 20},
    };
    for (const ZoomCase& c : cases) {
        SCOPED_TRACE(c.name);
        CameraMMO mmo;  // speed 1.5 with a mouse, limits 3 and 40
        mmo.distance = c.startDistance;
        ui::InputState input;
        input.SetMousePosition({10, 10});
        input.AddWheel(c.wheel);
        mmo.Update(Vector3{0, 0, 0}, input, c.overUi, {});
        EXPECT_FLOAT_EQ(mmo.distance, c.expected);
    }
}

TEST(CameraMmoTest, APinchOfTwoTouchesZoomsByTheChangeOfTheirDistance) {
    // Two fingers 100 pixels apart move to 140 apart: 40 pixels of pinch outwards zoom in.
    ui::InputState input;
    input.TouchDown(1, {100, 100});
    input.TouchDown(2, {200, 100});
    input.BeginFrame();
    input.TouchMove(1, {80, 100});
    input.TouchMove(2, {220, 100});
    EXPECT_FLOAT_EQ(CameraMMO::ZoomInput(input), 40);
    CameraMMO mmo;
    mmo.zoomSpeedTouch = 0.05f;
    mmo.Update(Vector3{}, input, false, {});
    EXPECT_FLOAT_EQ(mmo.distance, 18);

    // Fingers closing zoom out.
    input.BeginFrame();
    input.TouchMove(1, {100, 100});
    input.TouchMove(2, {200, 100});
    EXPECT_FLOAT_EQ(CameraMMO::ZoomInput(input), -40);

    // One finger or three never zoom.
    ui::InputState one;
    one.TouchDown(1, {0, 0});
    one.BeginFrame();
    one.TouchMove(1, {50, 0});
    EXPECT_EQ(CameraMMO::ZoomInput(one), 0);
    ui::InputState three;
    three.TouchDown(1, {0, 0});
    three.TouchDown(2, {100, 0});
    three.TouchDown(3, {0, 100});
    three.BeginFrame();
    three.TouchMove(1, {-50, 0});
    EXPECT_EQ(CameraMMO::ZoomInput(three), 0);
}

// A world with one wall and a player standing beside it, for the view-blocking cast.
class CameraBlockingTest : public ::testing::Test {
protected:
    CameraBlockingTest() : h(nullptr, {true, true}) {}

    void Wall(Vector3 center, Vector3 size) {
        WorldObject* wall = h.world.objects().Add(std::make_unique<WorldObject>("Wall", kObstacleTag));
        wall->transform().SetPosition(center);
        h.world.physics().SetPose(wall->id(), center);
        h.world.physics().Add(physics::ColliderDesc::Box(wall->id(), {}, size * 0.5f));
    }

    test::ServerHarness h;
};

TEST_F(CameraBlockingTest, AWallBetweenTargetAndCameraPullsTheCameraInFrontOfIt) {
    // Target at the origin; the camera would stand 10 back towards the west. A wall 4 units west.
    Wall({-4, 2, 0}, {1, 8, 6});
    CameraMMO mmo;
    mmo.distance = 10;
    mmo.Update(Vector3{0, 0, 0}, ui::InputState(), false, ObstacleLineCast(h.world));
    const Vector3 base{0, 2, 0};
    // The ray leaves the base down-west at 45 degrees and meets the wall's east face x = -3.5 after
    // 3.5 * sqrt(2); the camera stops 0.1 short of it.
    const float hit = 3.5f / kHalfRoot2;
    ExpectNear(mmo.position(), base - CameraMMO::Forward() * (hit - CameraMMO::kBlockedMargin));
    EXPECT_EQ(mmo.distance, 10);  // the chosen zoom is kept for when the way is clear again
}

TEST_F(CameraBlockingTest, WallsBeyondTheCameraOrBesideTheLineDoNotBlock) {
    Wall({-20, 2, 0}, {1, 30, 6});  // behind the camera
    Wall({-4, 2, 10}, {1, 8, 6});   // to the north of the line of sight
    CameraMMO mmo;
    mmo.distance = 10;
    mmo.Update(Vector3{0, 0, 0}, ui::InputState(), false, ObstacleLineCast(h.world));
    ExpectNear(mmo.position(), Vector3{0, 2, 0} - CameraMMO::Forward() * 10);
}

TEST_F(CameraBlockingTest, EntitiesDoNotBlockTheView) {
    auto& other = h.Spawn<Player>({-3, 0, 0});
    other.SetName("Bystander");
    h.Step();
    CameraMMO mmo;
    mmo.distance = 10;
    mmo.offset = {0, -2.5f, 0};  // the line rises through the capsule: 3 units west it is 0.5 up
    ASSERT_TRUE(h.world.physics().Raycast({0, -2.5f, 0}, CameraMMO::Forward() * -1.0f, 10).has_value());
    mmo.Update(Vector3{0, 0, 0}, ui::InputState(), false, ObstacleLineCast(h.world));
    ExpectNear(mmo.position(), Vector3{0, -2.5f, 0} - CameraMMO::Forward() * 10);
}

}  // namespace
}  // namespace dm
