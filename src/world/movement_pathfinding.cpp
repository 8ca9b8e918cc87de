#include "world/movement_pathfinding.h"

#include "engine/core/log.h"
#include "world/game_world.h"

namespace dm {

void NavMeshPathfindingIterationsPerFrame::Apply(nav::NavMesh& mesh) const {
    // The mesh logs the old and the new value, and refuses a budget below one.
    mesh.SetPathfindingIterationsPerFrame(iterations);
}

void NavMeshPathfindingIterationsPerFrame::Apply(GameWorld& world) const {
    if (!world.navMesh()) {
        log::Warning("NavMesh pathfinding iterations per frame: the world has no navigation mesh");
        return;
    }
    Apply(*world.navMesh());
}

}  // namespace dm
