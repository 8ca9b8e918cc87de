#pragma once
// HuntingGrounds: where the bots look for monsters, taken from the monster spawn areas of the world scene,
// so that the regions of new content are hunted without a change here. A bot hunts the areas of monsters
// at most kLevelsAbove levels above its own: a new character takes on the plains' wolves and bandits, not
// the canyon's skeletons.
#include <cstdint>
#include <utility>
#include <vector>

#include "content/scene_definition.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "world/monster/monster_spawn_areas.h"

namespace dm::app {

class HuntingGrounds {
public:
    static constexpr int32_t kLevelsAbove = 5;

    HuntingGrounds() = default;
    explicit HuntingGrounds(std::vector<MonsterSpawnArea> areas) : areas_(std::move(areas)) {}
    // The spawn areas of the scene's monsters (the current content's templates).
    static HuntingGrounds Of(const SceneDefinition& scene) { return HuntingGrounds(MonsterSpawnAreas(scene)); }

    const std::vector<MonsterSpawnArea>& areas() const { return areas_; }
    // The areas a player of `level` hunts: those of monsters at most kLevelsAbove above it; when even the
    // weakest are stronger than that, the weakest ones' areas. Empty only when the scene has no monsters.
    std::vector<const MonsterSpawnArea*> For(int32_t level) const;
    // A spot anywhere in the grounds of `level`: an area drawn by its size, then a point in it, so that
    // the bots spread evenly over the ground and each has as few others in view as anywhere. `from` when
    // there are no grounds.
    Vector3 AnySpot(Vector3 from, int32_t level, Random& random) const;
    // A spot in the area of `level` nearest `from`, at most `reach` from its nearest point along each
    // axis: the quickest way to a first fight. `from` when there are no grounds.
    Vector3 SpotNear(Vector3 from, int32_t level, float reach, Random& random) const;

private:
    std::vector<MonsterSpawnArea> areas_;
};

}  // namespace dm::app
