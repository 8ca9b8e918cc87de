#pragma once
// Internal to the mesh builder: turns NavGeometry into the triangle soup Recast rasterizes, checking it on
// the way so that bad input becomes an error text instead of a broken mesh.
#include <array>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/nav/nav_geometry.h"

namespace dm::nav::detail {

// Recast areas are 6 bits and 0 means "not walkable", so at most 63 distinct surface names fit.
constexpr int kMaxSurfaceAreas = 63;

struct InputTriangle {
    std::array<float, 9> vertices;  // three x, y, z points, wound so that the normal points up
    float minX, maxX, minZ, maxZ;   // footprint, to pick the triangles of a tile quickly
    unsigned char area;             // surface area id, or 0 for obstacle faces
};

// An obstacle's outline on the ground with its height range. Rasterizing a box only closes its rim: a box
// taller than the agent would leave walkable ground inside it, so the whole footprint is also marked.
struct InputFootprint {
    std::array<float, 12> corners;  // four x, y, z points around the rotated rectangle
    float minX, maxX, minZ, maxZ;
    float bottom, top;
};

struct BuildInput {
    std::vector<InputTriangle> walkable;     // from surfaces
    std::vector<InputTriangle> blocking;     // from obstacles; rasterized after the surfaces so they win
    std::vector<InputFootprint> footprints;  // one per obstacle
    std::vector<std::string> areaNames;      // index = area id; [0] is the empty name of "no surface"
    Vector3 min, max;                        // bounds of the surfaces (obstacles elsewhere do not matter)
};

// Splits a simple polygon (x-z plane, either winding) into triangles. Returns an error text, empty on success.
std::string TriangulateOutline(const std::vector<Vector3>& outline, std::vector<std::array<Vector3, 3>>& triangles);

// The twelve triangles of an obstacle box.
std::vector<std::array<Vector3, 3>> BoxTriangles(const Obstacle& obstacle);

// Fills `input` from `geometry`. Triangles steeper than `maxSlopeDegrees` are kept but not walkable.
// Returns an error text naming the offending surface or obstacle, empty on success.
std::string PrepareInput(const NavGeometry& geometry, float maxSlopeDegrees, BuildInput& input);

}  // namespace dm::nav::detail
