#pragma once
// Small geometries the navigation tests build real meshes from.
#include <memory>
#include <string>

#include "engine/nav/nav_geometry.h"
#include "engine/nav/nav_mesh.h"

namespace dm::nav::test {

// An axis-aligned rectangle from (x0, z0) to (x1, z1) at height y.
WalkableSurface Rect(std::string name, float x0, float z0, float x1, float z1, float y = 0);
Obstacle Box(std::string name, Vector3 center, Vector3 halfExtents, float yawDegrees = 0);
// Builds the mesh and reports a test failure with the builder's error when it fails.
std::shared_ptr<NavMesh> BuildMesh(const NavGeometry& geometry, const NavMeshSettings& settings = {});

// A 20 x 20 field with a wall-like box across its middle: x 8 ... 12, z 4 ... 16, 2 high.
NavGeometry FieldWithWall();
constexpr float kWallMinX = 8, kWallMaxX = 12, kWallMinZ = 4, kWallMaxZ = 16;

// "Mainland" 0 ... 20 x 0 ... 20 and a separate "Island" 30 ... 40 x 0 ... 10, a 10 m gap between them.
NavGeometry MainlandAndIsland();

// True when some point of the path (sampled every few centimetres) lies inside the rectangle.
bool PathEntersRect(const NavPath& path, float minX, float minZ, float maxX, float maxZ);

}  // namespace dm::nav::test
