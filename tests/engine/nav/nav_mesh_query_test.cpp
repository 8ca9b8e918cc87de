// Paths, rays, nearest points and click destinations on small real meshes.
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "nav_test_scenes.h"

namespace dm::nav {
namespace {

// One mesh is built for the whole suite and shared by its tests, which saves a build per test. A
// test that changes the mesh must therefore put it back as it was.
class WallField : public testing::Test {
protected:
    static void SetUpTestSuite() { mesh_ = test::BuildMesh(test::FieldWithWall()); }
    static void TearDownTestSuite() { mesh_.reset(); }
    // If the shared build failed, every test stops here instead of using a null pointer.
    void SetUp() override { ASSERT_TRUE(mesh_); }
    static std::shared_ptr<NavMesh> mesh_;
};
// A static data member that is not inline needs this one definition outside the class.
std::shared_ptr<NavMesh> WallField::mesh_;

// Two surfaces with a gap between them and no link. The walkable part of the mainland ends near x
// 19.5, that of the island starts near x 30.5. Shared by the suite in the same way as the wall
// field.
class Islands : public testing::Test {
protected:
    static void SetUpTestSuite() { mesh_ = test::BuildMesh(test::MainlandAndIsland()); }
    static void TearDownTestSuite() { mesh_.reset(); }
    void SetUp() override { ASSERT_TRUE(mesh_); }
    static std::shared_ptr<NavMesh> mesh_;
};
std::shared_ptr<NavMesh> Islands::mesh_;

TEST_F(WallField, PathGoesAroundTheObstacle) {
    const Vector3 from{4, 0, 10}, to{16, 0, 10};
    NavPath path = mesh_->FindPath(from, to);
    ASSERT_TRUE(path.complete);
    // Both ends count as corners, so a path with a bend has at least three.
    ASSERT_GE(path.corners.size(), 3u);
    EXPECT_LT(Distance(path.corners.front(), from), 0.01f);
    EXPECT_LT(Distance(path.corners.back(), to), 0.01f);
    EXPECT_FALSE(test::PathEntersRect(path, test::kWallMinX, test::kWallMinZ, test::kWallMaxX, test::kWallMaxZ));
    // Round the end of the wall at z 4 or z 16, six metres from the line: at least 2 * sqrt(6^2 + 4^2) + 4.
    EXPECT_GT(path.Length(), 2 * std::sqrt(36.0f + 16.0f) + 3.5f);
    // The bounds work out to about 17.9 and 22.1 around an ideal of 18.4. The slack allows for the
    // distance the mesh keeps from the wall.
    EXPECT_LT(path.Length(), 2 * std::sqrt(49.0f + 16.0f) + 6.0f) << "no needless detour";
}

TEST_F(WallField, OpenPathIsOneStraightSegment) {
    NavPath path = mesh_->FindPath({2, 0, 2}, {18, 0, 2});
    ASSERT_TRUE(path.complete);
    EXPECT_EQ(path.corners.size(), 2u);
    EXPECT_NEAR(path.Length(), 16, 0.01);
}

TEST_F(WallField, PathEndsArePlacedOnTheMesh) {
    // `hasCorners` is separate from `complete` because an incomplete path may still carry corners.
    // When one end finds no mesh nearby there are none at all; compare the separate island further
    // down, where both ends are valid.
    struct Case {
        const char* label;
        Vector3 from, to;
        bool complete;
        bool hasCorners;
    };
    const Case cases[] = {
        {"target slightly above the ground", {2, 0, 2}, {18, 0.5f, 2}, true, true},
        {"target just inside the wall's edge", {2, 0, 2}, {8.3f, 0, 10}, true, true},
        {"target far off the mesh", {2, 0, 2}, {60, 0, 60}, false, false},
        {"start off the mesh", {-30, 0, 2}, {18, 0, 2}, false, false},
        {"start on top of the wall", {10, 2, 10}, {18, 0, 2}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NavPath path = mesh_->FindPath(c.from, c.to);
        EXPECT_EQ(path.complete, c.complete);
        if (!c.hasCorners) {
            EXPECT_TRUE(path.corners.empty());
            continue;
        }
        ASSERT_FALSE(path.corners.empty());
        // The last corner is the target moved onto the mesh, so it is checked against the mesh and
        // not against the requested point, which may float or lie in the wall.
        EXPECT_TRUE(mesh_->IsOnMesh(path.corners.back(), 0.05f));
        EXPECT_NEAR(path.corners.back().y, 0, 0.25);
    }
}

TEST_F(WallField, RayFailsWhereTheBoundaryLiesBetween) {
    // `clear` is what Raycast returns: true when nothing blocks the way. A start off the mesh
    // counts as blocked, and so does an end 6 above open ground, although the way below it is
    // free. A ray of no length is clear.
    struct Case {
        const char* label;
        Vector3 from, to;
        bool clear;
    };
    const Case cases[] = {
        {"through the wall", {4, 0, 10}, {16, 0, 10}, false},
        {"past the wall's end", {4, 0, 2}, {16, 0, 2}, true},
        {"along the wall", {6, 0, 5}, {6, 0, 15}, true},
        {"to a point inside the wall", {4, 0, 10}, {10, 0, 10}, false},
        {"out over the field's edge", {10, 0, 2}, {30, 0, 2}, false},
        {"from off the mesh", {-30, 0, 2}, {4, 0, 2}, false},
        {"to a point high above the end", {4, 0, 2}, {16, 6, 2}, false},
        {"zero length", {4, 0, 2}, {4, 0, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(mesh_->Raycast(c.from, c.to), c.clear);
    }
}

TEST_F(WallField, MoveAlongSurfaceStopsAtTheBoundary) {
    // The goal at x 11 is on the same height but inside the wall. The result must lie between 6.5
    // and the mesh edge in front of it: neither refused outright nor let through.
    std::optional<Vector3> blocked = mesh_->MoveAlongSurface({6, 0, 10}, {11, 0, 10});
    ASSERT_TRUE(blocked);
    EXPECT_LT(blocked->x, test::kWallMinX - 0.2f);
    EXPECT_GT(blocked->x, 6.5f) << "moves as far as the wall lets it";
    std::optional<Vector3> free = mesh_->MoveAlongSurface({2, 0, 2}, {3, 0, 3});
    ASSERT_TRUE(free);
    EXPECT_LT(Distance(*free, {3, 0, 3}), 0.01f);
    // Without a valid start there is no surface to move along, so the result is empty rather than
    // a corrected position.
    EXPECT_FALSE(mesh_->MoveAlongSurface({-30, 0, 2}, {2, 0, 2}));
}

TEST_F(Islands, NoPathToASeparateSurface) {
    // Both ends are on the mesh here, which is why corners come back although the path is
    // incomplete.
    NavPath path = mesh_->FindPath({5, 0, 5}, {35, 0, 5});
    EXPECT_FALSE(path.complete);
    // The partial corners lead to the mainland's edge nearest the island, never onto the island.
    ASSERT_FALSE(path.corners.empty());
    EXPECT_GT(path.corners.back().x, 18.5f);
    EXPECT_LT(path.corners.back().x, 20.0f);
    EXPECT_TRUE(mesh_->FindPath({32, 0, 2}, {38, 0, 8}).complete) << "the island itself is walkable";
}

TEST_F(Islands, SamplePositionWithinAndOutsideTheRadius) {
    // An empty `expected` means nothing may be found. In the gap at x 24 the mainland edge is 4.5
    // away and the island 6.5, so radius 5 finds the mainland and radius 3 finds nothing. At x 28
    // the island is nearer, 2.5 against 8.5.
    struct Case {
        const char* label;
        Vector3 point;
        float radius;
        std::optional<Vector3> expected;
    };
    const Case cases[] = {
        {"on the mesh, radius 0", {5, 0, 5}, 0, Vector3{5, 0, 5}},
        {"above the mesh", {5, 1, 5}, 1.5f, Vector3{5, 0, 5}},
        {"above the mesh, radius too small", {5, 1, 5}, 0.5f, std::nullopt},
        {"in the gap, 4.5 m from the mainland", {24, 0, 5}, 5, Vector3{19.5f, 0, 5}},
        {"in the gap, radius too small", {24, 0, 5}, 3, std::nullopt},
        {"in the gap, nearer the island", {28, 0, 5}, 5, Vector3{30.5f, 0, 5}},
        {"negative radius", {5, 0, 5}, -1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::optional<Vector3> found = mesh_->SamplePosition(c.point, c.radius);
        // Fatal, because the lines below read both values; where both are empty the row is already
        // done.
        ASSERT_EQ(found.has_value(), c.expected.has_value());
        if (!found) continue;
        // The mesh edge lies about one agent radius in from the outline, give or take a cell.
        EXPECT_LT(Distance(*found, *c.expected), 0.35f) << found->x << " " << found->y << " " << found->z;
        // The found point must lie within the radius asked for. At radius 0 that would demand an
        // exact match, so 0.001 is left for rounding.
        EXPECT_LE(Distance(*found, c.point), std::max(c.radius, 1e-3f));
        EXPECT_TRUE(mesh_->IsOnMesh(*found, 0.01f));
    }
}

TEST_F(Islands, NearestValidDestinationOfAClick) {
    // "Stay" in the rows below means that the agent's own position comes back.
    const Vector3 agent{5, 0, 5};
    // The speed limits how far from the click the mesh may lie: the click at x 24, 4.5 off the
    // mainland, is accepted at speed 3 and refused at speed 2. At x 28 the nearest mesh is the
    // island, which cannot be reached, and the search does not fall back to the mainland.
    struct Case {
        const char* label;
        Vector3 click;
        float speed;
        Vector3 expected;
    };
    const Case cases[] = {
        {"reachable ground", {15, 0, 15}, 3, {15, 0, 15}},
        {"off the mesh near the mainland: its edge", {24, 0, 5}, 3, {19.5f, 0, 5}},
        {"on the island: unreachable, stay", {35, 0, 5}, 3, agent},
        {"off the mesh nearer the island: stay", {28, 0, 5}, 3, agent},
        {"too far from any mesh for the speed: stay", {24, 0, 5}, 2, agent},
        {"nowhere near the mesh", {200, 0, 200}, 3, agent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Vector3 destination = mesh_->NearestValidDestination(agent, c.speed, c.click);
        // The same tolerance as for sampled positions, since edge points depend on the cell grid.
        EXPECT_LT(Distance(destination, c.expected), 0.35f)
            << destination.x << " " << destination.y << " " << destination.z;
    }
}

TEST_F(WallField, PathfindingBudgetIsStoredAndLogged) {
    log::LogCapture capture;
    EXPECT_EQ(mesh_->PathfindingIterationsPerFrame(), 100);
    mesh_->SetPathfindingIterationsPerFrame(250);
    EXPECT_EQ(mesh_->PathfindingIterationsPerFrame(), 250);
    EXPECT_TRUE(capture.Contains("NavMeshPathfindingIterationsPerFrame: 100 => 250"));
    // Zero is refused: the value stays 250 and one warning is logged.
    mesh_->SetPathfindingIterationsPerFrame(0);
    EXPECT_EQ(mesh_->PathfindingIterationsPerFrame(), 250);
    EXPECT_EQ(capture.Count(spdlog::level::warn), 1u);
    // Back to the starting value, because the other tests of the suite use the same mesh.
    mesh_->SetPathfindingIterationsPerFrame(100);
}

}  // namespace
}  // namespace dm::nav
