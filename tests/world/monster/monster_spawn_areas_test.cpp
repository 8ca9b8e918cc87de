// The spawn areas of a scene's monsters: one per monster template and surface, bounding its placements.
#include "world/monster/monster_spawn_areas.h"

#include <gtest/gtest.h>

#include <iterator>

#include "monster_test_kinds.h"
#include "support/server_harness.h"
#include "world/monster/monster_template.h"

namespace dm {
namespace {

// Two surfaces; wolves on both, bandits on the first, a rock that is no monster.
const char* kScene = R"({
  "kind": "Scene",
  "surfaces": [{"name": "Plains", "min": [0, 0], "max": [100, 100]},
               {"name": "Canyon", "min": [120, 0], "max": [200, 100]}],
  "objects": [{"template": "Wolf", "position": [10, 0, 40]},
              {"template": "Bandit", "position": [70, 0, 20]},
              {"template": "Wolf", "position": [30, 0, 10]},
              {"template": "Rock", "position": [50, 0, 50]},
              {"template": "Wolf", "position": [20, 0, 90]},
              {"template": "Wolf", "position": [150, 0, 60]},
              {"template": "Bandit", "position": [90, 0, 80]}]
})";

// The kinds are registered first so that the "Monster" and "Prop" templates can be read.
TEST(MonsterSpawnAreasTest, OneAreaPerMonsterTemplateAndSurfaceBoundingItsPlacements) {
    RegisterMonsterKinds();
    test::ServerHarness h(test::MonsterTestContent({
        {"scenes/Den.json", kScene},
        {"templates/Wolf.json", R"({"kind": "Monster", "level": 2})"},
        {"templates/Bandit.json", R"({"kind": "Monster", "level": 6})"},
        {"templates/Rock.json", R"({"kind": "Prop"})"},
    }));
    const SceneDefinition* scene = SceneDefinition::dict() ? SceneDefinition::dict()->FindByName("Den") : nullptr;
    ASSERT_NE(scene, nullptr);

    struct Expected {
        const char* monsterTemplate;
        const char* surface;
        int32_t level;
        size_t count;
        Vector3 min, max;
    };
    // The areas are compared by index, so their order counts; here it is the order in which each
    // pair first appears in the scene. The wolves on Plains stand at x 10, 30, 20 and z 40, 10,
    // 90, which gives (10, 10) to (30, 90), corners where no wolf stands. The lone wolf on Canyon
    // has equal corners, and the rock adds no entry.
    const Expected expected[] = {
        {"Wolf", "Plains", 2, 3, {10, 0, 10}, {30, 0, 90}},
        {"Bandit", "Plains", 6, 2, {70, 0, 20}, {90, 0, 80}},
        {"Wolf", "Canyon", 2, 1, {150, 0, 60}, {150, 0, 60}},
    };
    const std::vector<MonsterSpawnArea> areas = MonsterSpawnAreas(*scene);
    // The sizes must match before the loop, which indexes `expected` by the position in `areas`.
    ASSERT_EQ(areas.size(), std::size(expected));
    for (size_t i = 0; i < areas.size(); ++i) {
        const Expected& e = expected[i];
        SCOPED_TRACE(std::string(e.monsterTemplate) + " on " + e.surface);
        EXPECT_EQ(areas[i].monsterTemplate, e.monsterTemplate);
        EXPECT_EQ(areas[i].surface, e.surface);
        EXPECT_EQ(areas[i].level, e.level);
        EXPECT_EQ(areas[i].count, e.count);
        EXPECT_EQ(areas[i].min, e.min);
        EXPECT_EQ(areas[i].max, e.max);
    }
    // The area is measured on the ground: x from 10 to 30 by z from 10 to 90.
    EXPECT_FLOAT_EQ(areas[0].Area(), 20 * 80);
    // The point is 3 above corners that both have height 0, so height plays no part in the test.
    EXPECT_TRUE(areas[0].Contains({25, 3, 50}));
    // This point is on the same surface, but its x of 50 is past the wolves' largest x of 30.
    EXPECT_FALSE(areas[0].Contains({50, 0, 50}));
}

}  // namespace
}  // namespace dm
