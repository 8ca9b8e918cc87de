// Building meshes: bad input becomes an error text, surfaces keep their names, obstacles cut holes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/log.h"
#include "engine/nav/nav_mesh.h"
#include "nav_test_scenes.h"

namespace dm::nav {
namespace {

using test::Box;
using test::Rect;

// One faulty input and a piece of the error text it must cause. Matching a piece leaves the rest
// of the wording free to change.
struct BadInput {
    const char* label;
    NavGeometry geometry;
    NavMeshSettings settings;
    const char* expectedFragment;
};

// Geometry without obstacles, for cases where only the outlines matter.
NavGeometry Surfaces(std::vector<WalkableSurface> surfaces) { return {std::move(surfaces), {}}; }

// A row of 5 x 5 squares along x, each with its own name and touching the next: number 2 covers x
// 10 to 15.
NavGeometry ManyNames(int count) {
    NavGeometry g;
    for (int i = 0; i < count; ++i)
        g.surfaces.push_back(Rect("Surface" + std::to_string(i), float(i) * 5, 0, float(i) * 5 + 5, 5));
    return g;
}

TEST(NavMeshBuild, BadInputIsReportedAndLoggedNotBuilt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    NavGeometry flatObstacle = test::FieldWithWall();
    // Relies on the scene having at least one obstacle, the wall.
    flatObstacle.obstacles[0].halfExtents.y = 0;
    NavMeshSettings zeroCell;
    zeroCell.cellSize = 0;
    NavMeshSettings tinyTiles;
    tinyTiles.tileSize = 4;
    NavMeshSettings lowWeight;
    lowWeight.heuristicWeight = 0.5f;
    NavMeshSettings tooManyTiles;
    // Tile size is counted in cells: 16 * 0.05 gives tiles 0.8 wide, so the 2000 x 2000 surface
    // would need 2500 x 2500 of them.
    tooManyTiles.tileSize = 16;
    tooManyTiles.cellSize = 0.05f;

    // Outlines are judged from above, in x and z. The standing cliff therefore collapses to two
    // distinct points and fails like the repeated ones, while the collinear outline keeps three
    // points but encloses nothing. The bowtie has enough points and fails because its first and
    // third edges cross. Rows with plain {} settings use the defaults, so the geometry alone is at
    // fault.
    const BadInput cases[] = {
        {"no surfaces", {}, {}, "no walkable surface"},
        {"two points", Surfaces({{"Line", {{0, 0, 0}, {5, 0, 0}}}}), {}, "fewer than 3"},
        {"repeated points", Surfaces({{"Dots", {{0, 0, 0}, {0, 0, 0}, {5, 0, 5}, {5, 0, 5}}}}), {}, "fewer than 3"},
        {"collinear points", Surfaces({{"Flat", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}}}), {}, "no area"},
        {"standing outline", Surfaces({{"Cliff", {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}}}}), {}, "fewer than 3"},
        {"crossing edges",
         Surfaces({{"Bowtie", {{0, 0, 0}, {5, 0, 5}, {5, 0, 0}, {0, 0, 5}}}}),
         {},
         "not a simple polygon"},
        {"not a number", Surfaces({{"Broken", {{0, 0, 0}, {nan, 0, 0}, {5, 0, 5}}}}), {}, "finite"},
        {"flat obstacle", flatObstacle, {}, "no volume"},
        {"64 names", ManyNames(64), {}, "more than 63"},
        {"too small for the agent", Surfaces({Rect("Ledge", 0, 0, 0.5f, 0.5f)}), {}, "no walkable area"},
        {"zero cell size", test::FieldWithWall(), zeroCell, "cell size"},
        {"tiny tiles", test::FieldWithWall(), tinyTiles, "tile size"},
        {"heuristic weight below 1", test::FieldWithWall(), lowWeight, "heuristic weight"},
        {"too many tiles", Surfaces({Rect("Huge", 0, 0, 2000, 2000)}), tooManyTiles, "too many"},
    };
    for (const BadInput& c : cases) {
        SCOPED_TRACE(c.label);
        // A new capture for each row, in place before Build runs, so the count below belongs to
        // this row alone.
        log::LogCapture capture;
        NavMeshBuildResult result = NavMesh::Build(c.geometry, c.settings);
        EXPECT_FALSE(result);
        EXPECT_NE(result.error.find(c.expectedFragment), std::string::npos) << result.error;
        // Exactly one error: a failure is neither silent nor logged again on the way out.
        EXPECT_EQ(capture.Count(spdlog::level::err), 1u);
    }
}

TEST(NavMeshBuild, ErrorNamesTheOffendingSurface) {
    // The faulty surface comes second, so an error that simply named the first one would be
    // caught.
    NavGeometry g = Surfaces({Rect("Good", 0, 0, 10, 10), {"BadOne", {{20, 0, 0}, {25, 0, 0}}}});
    log::LogCapture capture;
    NavMeshBuildResult result = NavMesh::Build(g);
    EXPECT_NE(result.error.find("'BadOne'"), std::string::npos) << result.error;
}

TEST(NavMeshBuild, SixtyThreeNamesFitAndRepeatedNamesShareOne) {
    // 63 distinct names is the limit; the 64-name row above fails. The extra surface added next
    // makes 64 surfaces but still 63 names.
    NavGeometry g = ManyNames(63);
    g.surfaces.push_back(Rect("Surface0", 0, 10, 5, 15));  // the same name again: no new area id
    log::LogCapture capture;
    auto mesh = test::BuildMesh(g);
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->SurfaceNameAt({2.5f, 0, 12.5f}), "Surface0");
    // 62 * 5 + 2.5 = 312.5 is the middle of the last square. Checking it shows that the highest id
    // survives the trip through the mesh and back to a name.
    EXPECT_EQ(mesh->SurfaceNameAt({62 * 5 + 2.5f, 0, 2.5f}), "Surface62");
}

// The parameter is the partition method, so the test body runs once for each value listed below
// it.
class TouchingSurfaces : public testing::TestWithParam<NavPartition> {};

TEST_P(TouchingSurfaces, KeepTheirNamesPerPolygon) {
    NavGeometry g;
    // The two rectangles share the edge at x 20.
    g.surfaces.push_back(Rect("RiverPlains", 0, 0, 20, 20));
    g.surfaces.push_back(Rect("ForsakenCanyon", 20, 0, 40, 20));
    NavMeshSettings settings;
    settings.partition = GetParam();
    auto mesh = test::BuildMesh(g, settings);
    ASSERT_TRUE(mesh);
    // Sample a grid away from the seam: every point must report the surface it lies on.
    for (float x = 1; x < 40; x += 1.5f)
        for (float z = 1; z < 20; z += 1.5f) {
            // Polygon borders follow the cell grid, so the name right at the seam is not fixed. Of
            // the sampled x values 19 is still checked and 20.5 is skipped. Sampling also starts 1
            // inside the outline, as the mesh is narrower than the surface.
            if (std::fabs(x - 20) < 1) continue;
            SCOPED_TRACE(testing::Message() << "x " << x << " z " << z);
            EXPECT_EQ(mesh->SurfaceNameAt({x, 0, z}), x < 20 ? "RiverPlains" : "ForsakenCanyon");
        }
    // Off the mesh the name is empty, not that of the nearest surface.
    EXPECT_EQ(mesh->SurfaceNameAt({100, 0, 100}), "");
    EXPECT_EQ(mesh->SurfaceNameAt({10, 30, 10}), "") << "far above the surface";
    // Different names do not separate the surfaces: agents walk across the seam.
    NavPath across = mesh->FindPath({2, 0, 10}, {38, 0, 10});
    EXPECT_TRUE(across.complete);
    // A straight line from x 2 to x 38; a break or a kink at the seam would make it longer.
    EXPECT_NEAR(across.Length(), 36, 0.1);
}
INSTANTIATE_TEST_SUITE_P(EveryPartition, TouchingSurfaces,
                         testing::Values(NavPartition::Watershed, NavPartition::Monotone));

TEST(NavMeshBuild, ConcaveOutlineIsWalkableOnlyInside) {
    // An L: the square x 10 ... 20, z 10 ... 20 is cut out.
    NavGeometry g = Surfaces({{"Ell", {{0, 0, 0}, {20, 0, 0}, {20, 0, 10}, {10, 0, 10}, {10, 0, 20}, {0, 0, 20}}}});
    auto mesh = test::BuildMesh(g);
    ASSERT_TRUE(mesh);
    EXPECT_TRUE(mesh->IsOnMesh({15, 0, 5}, 0.1f));
    EXPECT_TRUE(mesh->IsOnMesh({5, 0, 15}, 0.1f));
    EXPECT_FALSE(mesh->IsOnMesh({15, 0, 15}, 0.1f));
    // The direct line between these points runs through (11.5, 11.5), inside the cut-out square,
    // so the path has to bend.
    NavPath path = mesh->FindPath({18, 0, 5}, {5, 0, 18});
    ASSERT_TRUE(path.complete);
    EXPECT_FALSE(test::PathEntersRect(path, 10, 10, 20, 20));
    EXPECT_GT(path.corners.size(), 2u) << "the path bends round the inner corner";
}

TEST(NavMeshBuild, ObstaclesCutHolesButLowStepsStayWalkable) {
    NavGeometry g = test::FieldWithWall();
    // A box is given by its centre and half extents: centre 0.1 with half height 0.1 reaches from
    // 0 to 0.2.
    g.obstacles.push_back(Box("Step", {4, 0.1f, 4}, {1, 0.1f, 1}));           // 0.2 high: stepped onto
    // Turned by 90 degrees the long side covers z 11 to 17 at x 3.5 to 4.5. That is why (4, 16) is
    // blocked below, while (6.5, 14), which the unturned bar would cover, is free.
    g.obstacles.push_back(Box("Bar", {4, 0.5f, 14}, {3, 0.5f, 0.5f}, 90));    // 1 high, turned to run along z
    g.obstacles.push_back(Box("Lintel", {16, 5, 16}, {1, 0.5f, 1}));          // far overhead: no effect
    // Spans heights 1.0 to 1.4: there is ground beneath it but not enough headroom to stand.
    g.obstacles.push_back(Box("Beam", {16, 1.2f, 4}, {1, 0.2f, 1}));          // at head height: blocks
    g.obstacles.push_back(Box("Tower", {16, 2.5f, 10}, {2.5f, 2.5f, 2.5f}));  // taller than the agent
    auto mesh = test::BuildMesh(g);
    ASSERT_TRUE(mesh);
    EXPECT_FALSE(mesh->IsOnMesh({10, 0, 10}, 0.5f)) << "inside the wall";
    // The tower's sides are 2.5 from its centre, so a search radius of 1.5 stays inside its
    // footprint and must come back empty.
    EXPECT_FALSE(mesh->SamplePosition({16, 0, 10}, 1.5f)) << "no ground left inside the tower";
    EXPECT_FALSE(mesh->IsOnMesh({10, 2, 10}, 0.5f)) << "on top of the wall";
    EXPECT_TRUE(mesh->IsOnMesh({4, 0.2f, 4}, 0.3f)) << "on the step";
    EXPECT_FALSE(mesh->IsOnMesh({4, 0, 16}, 0.5f)) << "inside the turned bar";
    EXPECT_TRUE(mesh->IsOnMesh({6.5f, 0, 14}, 0.1f)) << "where the bar would be unturned";
    EXPECT_TRUE(mesh->IsOnMesh({16, 0, 16}, 0.1f)) << "under the lintel";
    EXPECT_FALSE(mesh->IsOnMesh({16, 0, 4}, 0.5f)) << "under the beam";
}

TEST(NavMeshBuild, TiledBuildJoinsTilesSeamlessly) {
    NavMeshSettings small;
    small.tileSize = 32;  // 9.6 m tiles: the 60 m field spans 7 x 7 tiles
    NavGeometry g = Surfaces({Rect("Plain", 0, 0, 60, 60)});
    auto mesh = test::BuildMesh(g, small);
    ASSERT_TRUE(mesh);
    // 60 / 9.6 = 6.25, so a seventh, partly filled tile is needed on each side: 7 * 7 = 49.
    EXPECT_EQ(mesh->stats().tiles, 49);
    NavPath diagonal = mesh->FindPath({1, 0, 1}, {59, 0, 59});
    ASSERT_TRUE(diagonal.complete);
    // The diagonal passes through many tile borders. A missing link would break the path, a badly
    // placed one would lengthen it.
    EXPECT_NEAR(diagonal.Length(), Distance({1, 0, 1}, {59, 0, 59}), 0.05);
    EXPECT_TRUE(mesh->Raycast({1, 0, 59}, {59, 0, 1}));
}

TEST(NavMeshBuild, SurfacesAtDifferentHeightsAreNotConnected) {
    // The rectangles meet at x 20 when seen from above but differ by 3 in height, far more than an
    // agent can step up.
    NavGeometry g = Surfaces({Rect("Lower", 0, 0, 20, 20, 0), Rect("Upper", 20, 0, 40, 20, 3)});
    auto mesh = test::BuildMesh(g);
    ASSERT_TRUE(mesh);
    // Shows that the upper surface was built, so the failed path below is due to the missing
    // connection.
    EXPECT_TRUE(mesh->IsOnMesh({30, 3, 10}, 0.1f));
    EXPECT_FALSE(mesh->FindPath({5, 0, 10}, {35, 3, 10}).complete);
}

TEST(NavMeshBuild, SameResultWithOneOrManyThreads) {
    NavMeshSettings one, many;
    one.tileSize = many.tileSize = 32;
    one.buildThreads = 1;
    many.buildThreads = 8;
    NavGeometry g = test::FieldWithWall();
    auto a = test::BuildMesh(g, one), b = test::BuildMesh(g, many);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->stats().tiles, b->stats().tiles);
    EXPECT_EQ(a->stats().polygons, b->stats().polygons);
    // Corners are compared exactly, without tolerance: the mesh must not depend on the order in
    // which worker threads finish their tiles.
    EXPECT_EQ(a->FindPath({4, 0, 10}, {16, 0, 10}).corners, b->FindPath({4, 0, 10}, {16, 0, 10}).corners);
}

}  // namespace
}  // namespace dm::nav
