/*
 * Builds small flat geometries by hand and turns them into meshes for the navigation tests.
 * Surfaces are four-corner outlines and obstacles are boxes given by centre and half extents; both
 * are collected in a NavGeometry, which BuildMesh hands to the real builder. A path can then be
 * checked against a rectangle by sampling its segments.
 */
#include "nav_test_scenes.h"

#include <gtest/gtest.h>

namespace dm::nav::test {

WalkableSurface Rect(std::string name, float x0, float z0, float x1, float z1, float y) {
    return {std::move(name), {{x0, y, z0}, {x1, y, z0}, {x1, y, z1}, {x0, y, z1}}};
}

Obstacle Box(std::string name, Vector3 center, Vector3 halfExtents, float yawDegrees) {
    return {std::move(name), center, halfExtents, yawDegrees};
}

std::shared_ptr<NavMesh> BuildMesh(const NavGeometry& geometry, const NavMeshSettings& settings) {
    NavMeshBuildResult built = NavMesh::Build(geometry, settings);
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // The mesh is returned even after a failure.
    EXPECT_TRUE(built) << built.error;
    return built.mesh;
}

NavGeometry FieldWithWall() {
    NavGeometry g;
    g.surfaces.push_back(Rect("Field", 0, 0, 20, 20));
    // Centre plus and minus half extents must match the kWall constants in the header: 10 ± 2 in x
    // and 10 ± 6 in z.
    g.obstacles.push_back(Box("Wall", {10, 1, 10}, {2, 1, 6}));
    return g;
}

NavGeometry MainlandAndIsland() {
    NavGeometry g;
    g.surfaces.push_back(Rect("Mainland", 0, 0, 20, 20));
    g.surfaces.push_back(Rect("Island", 30, 0, 40, 10));
    return g;
}

bool PathEntersRect(const NavPath& path, float minX, float minZ, float maxX, float maxZ) {
    for (size_t i = 1; i < path.corners.size(); ++i) {
        const Vector3 a = path.corners[i - 1], b = path.corners[i];
        // The added 1 keeps the divisor below from being zero when two corners coincide. A segment
        // of 1 m gets 51 steps.
        const int samples = 1 + int(Distance(a, b) / 0.02f);
        for (int s = 0; s <= samples; ++s) {
            Vector3 p = Lerp(a, b, float(s) / float(samples));
            // Strict comparisons: a path that only runs along the border has not entered.
            if (p.x > minX && p.x < maxX && p.z > minZ && p.z < maxZ) return true;
        }
    }
    return false;
}

}  // namespace dm::nav::test
