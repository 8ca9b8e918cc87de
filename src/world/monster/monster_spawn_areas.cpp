/*
 * Folds a scene's placements into areas in one pass, merging those that share both template name
 * and surface name; a placement off any surface gets the surface name "".
 */
#include "world/monster/monster_spawn_areas.h"

#include <algorithm>

#include "world/monster/monster_template.h"

namespace dm {

std::vector<MonsterSpawnArea> MonsterSpawnAreas(const SceneDefinition& scene) {
    std::vector<MonsterSpawnArea> areas;
    for (const ScenePlacement& placement : scene.objects) {
        const auto* monster = dynamic_cast<const MonsterTemplate*>(placement.objectTemplate.Get());
        if (!monster) continue;
        const SceneSurface* surface = scene.SurfaceAt(placement.position);
        const std::string surfaceName = surface ? surface->name : "";
        const Vector3 at{placement.position.x, 0, placement.position.z};
        auto area = std::find_if(areas.begin(), areas.end(), [&](const MonsterSpawnArea& a) {
            return a.monsterTemplate == monster->Name() && a.surface == surfaceName;
        });
        if (area == areas.end()) {
            // A new area starts with count 0 and both corners on this placement, so the lines
            // below serve first and later placements alike.
            areas.push_back({monster->Name(), surfaceName, monster->values.entity.level, 0, at, at});
            area = areas.end() - 1;
        }
        ++area->count;
        // Placements at x, z of (2, 5) and (6, 1) give min (2, 1) and max (6, 5).
        area->min = {std::min(area->min.x, at.x), 0, std::min(area->min.z, at.z)};
        area->max = {std::max(area->max.x, at.x), 0, std::max(area->max.z, at.z)};
    }
    return areas;
}

}  // namespace dm
