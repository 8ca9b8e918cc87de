#pragma once
// Where a scene's monsters live: for each monster template placed on a surface, the ground-plane bounds of
// its placements. A monster respawns where it was placed, so its kind is found in that area for as long as
// the scene runs.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "content/scene_definition.h"
#include "engine/core/math.h"

namespace dm {

struct MonsterSpawnArea {
    std::string monsterTemplate;  // the template's name ("PlainsWolf")
    std::string surface;          // the surface its placements stand on
    int32_t level = 1;            // the template's level
    size_t count = 0;             // monsters placed
    // The bounds on the ground plane: x and z count, y is 0.
    Vector3 min, max;

    float Area() const { return (max.x - min.x) * (max.z - min.z); }
    bool Contains(Vector3 point) const {
        return point.x >= min.x && point.x <= max.x && point.z >= min.z && point.z <= max.z;
    }
};

// In the order of each area's first placement in the scene. Placements of other templates (scenery, NPCs)
// and of templates the registry lacks do not count.
std::vector<MonsterSpawnArea> MonsterSpawnAreas(const SceneDefinition& scene);

}  // namespace dm
