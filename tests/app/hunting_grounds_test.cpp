// The bots' hunting grounds: the monster spawn areas of a scene that a bot's level takes on, the spots its
// walks head for, and what the shipped world gives a new character.
#include "app/hunting_grounds.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "app/commands.h"
#include "content/content.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"

namespace dm::app {
namespace {

// Wolves (level 2) and bandits (level 6) on the plains, skeletons (level 12) in the canyon, and a rock.
const char* kScene = R"({
  "kind": "Scene",
  "surfaces": [{"name": "Plains", "min": [0, 0], "max": [200, 100]},
               {"name": "Canyon", "min": [220, 0], "max": [400, 100]}],
  "objects": [{"template": "Wolf", "position": [20, 0, 20]}, {"template": "Wolf", "position": [60, 0, 80]},
              {"template": "Bandit", "position": [100, 0, 10]}, {"template": "Bandit", "position": [180, 0, 90]},
              {"template": "Skeleton", "position": [250, 0, 20]}, {"template": "Skeleton", "position": [350, 0, 80]},
              {"template": "Rock", "position": [10, 0, 90]}]
})";

class HuntingGroundsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { RegisterAllKinds(); }

    HuntingGroundsTest() : h(FixtureContent()) {
        const SceneDefinition* scene = SceneDefinition::dict() ? SceneDefinition::dict()->FindByName("Den") : nullptr;
        if (!scene) throw std::runtime_error("fixture scene did not load");
        grounds = HuntingGrounds::Of(*scene);
    }

    static std::shared_ptr<Content> FixtureContent() {
        auto source = std::make_shared<MemorySource>();
        source->Add("scenes/Den.json", kScene);
        source->Add("templates/Wolf.json", R"({"kind": "Monster", "level": 2})");
        source->Add("templates/Bandit.json", R"({"kind": "Monster", "level": 6})");
        source->Add("templates/Skeleton.json", R"({"kind": "Monster", "level": 12})");
        source->Add("templates/Rock.json", R"({"kind": "Prop"})");
        return std::make_shared<Content>(source);
    }

    static std::set<std::string> Names(const std::vector<const MonsterSpawnArea*>& areas) {
        std::set<std::string> names;
        for (const MonsterSpawnArea* a : areas) names.insert(a->monsterTemplate);
        return names;
    }

    test::ServerHarness h;
    HuntingGrounds grounds;
    Random random{7};
};

TEST_F(HuntingGroundsTest, ABotHuntsTheMonstersUpToFiveLevelsAboveItsOwn) {
    struct Case {
        int32_t level;
        std::set<std::string> hunted;
    };
    const Case cases[] = {
        {1, {"Wolf", "Bandit"}},
        {6, {"Wolf", "Bandit"}},
        {7, {"Wolf", "Bandit", "Skeleton"}},
        {30, {"Wolf", "Bandit", "Skeleton"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Names(grounds.For(c.level)), c.hunted) << "level " << c.level;

    // Where every monster is stronger than that, the weakest are still hunted.
    HuntingGrounds canyonOnly(std::vector<MonsterSpawnArea>{grounds.areas()[2]});
    EXPECT_EQ(Names(canyonOnly.For(1)), std::set<std::string>{"Skeleton"});
}

TEST_F(HuntingGroundsTest, SpotsSpreadOverTheGroundsOfTheLevelByTheirSize) {
    const MonsterSpawnArea& wolves = grounds.areas()[0];   // 40 x 60
    const MonsterSpawnArea& bandits = grounds.areas()[1];  // 80 x 80
    int inBandits = 0;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i) {
        const Vector3 spot = grounds.AnySpot({5, 0, 50}, 1, random);
        ASSERT_TRUE(wolves.Contains(spot) || bandits.Contains(spot)) << spot.x << ", " << spot.z;
        if (bandits.Contains(spot)) ++inBandits;
    }
    // 6,400 of the 8,800 square metres are the bandits'.
    EXPECT_NEAR(double(inBandits) / draws, 6400.0 / 8800.0, 0.04);
}

TEST_F(HuntingGroundsTest, TheFirstFightIsSoughtAtTheNearEdgeOfTheNearestGround) {
    const MonsterSpawnArea& wolves = grounds.areas()[0];
    for (int i = 0; i < 200; ++i) {
        const Vector3 spot = grounds.SpotNear({5, 0, 50}, 1, 15, random);
        ASSERT_TRUE(wolves.Contains(spot)) << spot.x << ", " << spot.z;
        EXPECT_LE(spot.x, 20 + 15);
        EXPECT_GE(spot.z, 50 - 15);
        EXPECT_LE(spot.z, 50 + 15);
    }
    // From the canyon's edge the nearest ground of a level 1 bot is the bandits', not the skeletons'.
    EXPECT_TRUE(grounds.areas()[1].Contains(grounds.SpotNear({300, 0, 50}, 1, 15, random)));
}

TEST(HuntingGroundsWithoutMonsters, EveryWalkStaysWhereTheBotIs) {
    HuntingGrounds none;
    Random random;
    EXPECT_TRUE(none.For(1).empty());
    EXPECT_EQ(none.AnySpot({3, 0, 4}, 1, random), (Vector3{3, 0, 4}));
    EXPECT_EQ(none.SpotNear({3, 0, 4}, 1, 10, random), (Vector3{3, 0, 4}));
}

// The load runs' bots are new characters: in the shipped world they hunt the plains' wolves and bandits
// and leave the canyon's skeletons alone.
TEST(HuntingGroundsOfTheShippedWorld, ANewCharacterHuntsTheAnimalsAndBanditsOfThePlains) {
    RegisterAllKinds();
    test::ServerHarness h(Content::FromFolder(test::SourceDir() / "data"));
    const SceneDefinition* world = SceneDefinition::dict() ? SceneDefinition::dict()->FindByName("Drossmoor") : nullptr;
    ASSERT_NE(world, nullptr);
    const HuntingGrounds grounds = HuntingGrounds::Of(*world);
    const std::vector<const MonsterSpawnArea*> hunted = grounds.For(1);
    std::vector<std::string> kinds;
    for (const MonsterSpawnArea* a : hunted) {
        EXPECT_EQ(a->surface, "RiverPlainsTerrain") << a->monsterTemplate;
        kinds.push_back(a->monsterTemplate);
    }
    EXPECT_EQ(kinds, (std::vector<std::string>{"PlainsWolf", "Bandit", "RiverRat", "WildBoar"}));
    EXPECT_EQ(grounds.areas().size(), 17u);  // every kind the plains, the canyon and the burning fields place
    Random random;
    for (int i = 0; i < 100; ++i) {
        const SceneSurface* surface = world->SurfaceAt(grounds.AnySpot({45, 0, 300}, 1, random));
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->name, "RiverPlainsTerrain");
    }
}

}  // namespace
}  // namespace dm::app
