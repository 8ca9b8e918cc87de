#pragma once
// Loading a scene into a game world: its navigation mesh, its obstacles and trigger volumes as colliders,
// its placed templates as live objects, and its start positions.
#include <string>

#include "content/scene_definition.h"
#include "world/game_world.h"

namespace dm {

// Objects standing for a scene's obstacles carry this tag; trigger volumes carry their authored tag.
inline constexpr const char* kObstacleTag = "Obstacle";

// Returns an empty text on success, else what went wrong (the mesh did not build). Placed templates that
// the registry lacks are logged and skipped; the rest of the scene still loads. A world that is not a
// server's (a pure client) places only scenery: networked objects come through the server's spawns. The
// scene's path-finding budget is applied to the new mesh.
std::string LoadScene(GameWorld& world, const SceneDefinition& scene);

}  // namespace dm
