#pragma once
// The path-finding budget of the world's navigation mesh: how many search iterations one frame may spend.
// A scene sets it once when it is made; the old and new values are logged, because a change shows up as
// agents that stand a moment before walking.
#include <cstdint>

#include "engine/nav/nav_mesh.h"

namespace dm {

class GameWorld;

struct NavMeshPathfindingIterationsPerFrame {
    int32_t iterations = 100;

    void Apply(nav::NavMesh& mesh) const;
    // Nothing, logged, when the world has no navigation mesh yet.
    void Apply(GameWorld& world) const;
};

}  // namespace dm
