#pragma once
// What a navigation mesh is built from: named walkable surfaces and the obstacles standing on them.
// The scene loader fills it; the mesh builder reads it.
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace dm::nav {

// A flat walkable area given by its outline: a simple polygon (convex or not) in the x-z plane at height y
// of its points, listed in either winding. Every mesh polygon built from it keeps its name.
struct WalkableSurface {
    std::string name;
    std::vector<Vector3> outline;
};

// A box that blocks walking where it stands: centre, half size, and rotation around the y axis in degrees.
struct Obstacle {
    std::string name;
    Vector3 center;
    Vector3 halfExtents;
    float yawDegrees = 0;
};

struct NavGeometry {
    std::vector<WalkableSurface> surfaces;
    std::vector<Obstacle> obstacles;
};

}  // namespace dm::nav
