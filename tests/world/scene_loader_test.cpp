/*
 * Checks that LoadScene turns a parsed scene definition into a running world with a navigation
 * mesh, obstacle and trigger colliders, placed objects, start positions and a path-finding budget.
 * Scene and template JSON goes into a server harness as in-memory files, the definition is looked
 * up by name, and LoadScene builds from it, returning an empty string on success and an error text
 * otherwise. The tests then ask the mesh, the physics and the object registry what they hold.
 */
#include "world/scene_loader.h"

#include <gtest/gtest.h>

#include "content/object_template.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "support/server_harness.h"
#include "world/monster/monster.h"
#include "world/monster/monster_template.h"
#include "world_test_kinds.h"

namespace dm {
namespace {

// A 40 x 40 square of ground with a wall across its middle (a gap at the north end), a safe zone in the
// south-west, a rock placed as scenery and one start position per class plus a shared one.
const char* kScene = R"({
  "kind": "Scene",
  "surfaces": [{"name": "RiverPlainsTerrain", "min": [-20, -20], "max": [20, 20]}],
  "obstacles": [{"name": "Wall", "center": [0, 1, -4], "size": [1, 2, 32]}],
  "triggers": [{"name": "Square", "tag": "SafeZone", "center": [-15, 1, -15], "size": [8, 4, 8]}],
  "objects": [{"template": "Rock", "position": [10, 0, 10], "name": "BigRock"}],
  "startPositions": [{"position": [-10, 0, 0], "class": "Warrior"}, {"position": [-12, 0, 0]}]
})";

// The collider is relative to the object: for a rock placed at (10, 0, 10) the box spans 9 to 11
// on x and z and 0 to 2 in height.
const char* kRock = R"({"kind": "Prop", "tag": "Scenery", "collider": {"center": [0, 1, 0], "size": [2, 2, 2]}})";

class SceneLoaderTest : public ::testing::Test {
protected:
    SceneLoaderTest() : h(test::MemoryContent({{"scenes/Plains.json", kScene}, {"templates/Rock.json", kRock}})) {}

    // Throws instead of asserting, because gtest's ASSERT macros need a function that returns
    // void.
    const SceneDefinition& Scene() {
        const auto* scenes = SceneDefinition::dict();
        if (!scenes || !scenes->FindByName("Plains")) throw std::runtime_error("fixture scene did not load");
        return *scenes->FindByName("Plains");
    }

    test::ServerHarness h;
};

TEST_F(SceneLoaderTest, LoadsMeshObstaclesTriggersObjectsAndStartPositions) {
    ASSERT_EQ(LoadScene(h.world, Scene()), "");
    ASSERT_NE(h.world.navMesh(), nullptr);
    EXPECT_EQ(h.world.navMesh()->SurfaceNameAt({-10, 0, 10}), "RiverPlainsTerrain");

    // The wall stands between west and east in the south, not across the gap in the north.
    EXPECT_FALSE(h.world.NavRaycastClear({-5, 0, -4}, {5, 0, -4}));
    // The wall covers z from -20 to 12 (centre -4, 16 each way), so a ray at z = 16 passes through
    // the gap.
    EXPECT_TRUE(h.world.NavRaycastClear({-5, 0, 16}, {5, 0, 16}));
    auto path = h.world.navMesh()->FindPath({-5, 0, -4}, {5, 0, -4});
    EXPECT_TRUE(path.complete);
    // Straight through the wall would be 10 units, round its end at z = 12 about 34, so a limit of
    // 20 tells the two apart.
    EXPECT_GT(path.Length(), 20.0f);  // around the wall's north end

    // A ray cast (a click) finds the wall and the rock by their objects.
    auto wallHit = h.world.physics().Raycast({-5, 1, -4}, {1, 0, 0}, 20);
    ASSERT_TRUE(wallHit.has_value());
    EXPECT_EQ(h.objects.Find(wallHit->owner)->name(), "Wall");
    EXPECT_EQ(h.objects.Find(wallHit->owner)->tag(), kObstacleTag);
    WorldObject* rock = h.objects.FindByName("BigRock");
    ASSERT_NE(rock, nullptr);
    EXPECT_EQ(rock->tag(), "Scenery");
    // Starts south of the rock on its own x and meets the near face at z = 9, well within the 20
    // units.
    auto rockHit = h.world.physics().Raycast({10, 1, 0}, {0, 0, 1}, 20);
    ASSERT_TRUE(rockHit.has_value());
    EXPECT_EQ(rockHit->owner, rock->id());

    ASSERT_EQ(h.world.startPositions().size(), 2u);
    EXPECT_EQ(h.world.startPositions()[0].className, "Warrior");
    // A start position without a class is kept with an empty class name, and the list has the
    // order of the JSON.
    EXPECT_EQ(h.world.startPositions()[1].className, "");
}

TEST_F(SceneLoaderTest, TheSceneSafeZoneMarksEntitiesThatWalkIn) {
    ASSERT_EQ(LoadScene(h.world, Scene()), "");
    auto& e = h.Spawn<test::TestEntity>({-10, 0, 0});
    // Some frames run before the check, so that it sees the outcome of trigger processing and not
    // just the state at spawn.
    h.Step(2);
    EXPECT_FALSE(e.inSafeZone);
    // The zone spans -19 to -11 on x and z. The entity starts outside it at z = 0 and heads for
    // its centre.
    e.Navigate({-15, 0, -15}, 0);
    h.StepFor(5.0);
    EXPECT_TRUE(e.inSafeZone);
}

// A wolf (a networked template) beside the scenery, and a path-finding budget of its own.
const char* kDen = R"({
  "kind": "Scene",
  "surfaces": [{"name": "RiverPlainsTerrain", "min": [-20, -20], "max": [20, 20]}],
  "objects": [{"template": "Rock", "position": [10, 0, 10]}, {"template": "Wolf", "position": [-5, 0, 5]}],
  "pathfindingIterationsPerFrame": 250
})";

TEST(SceneLoaderRolesTest, NetworkedObjectsArePlacedByTheServerOnlyAndTheBudgetIsApplied) {
    RegisterMonsterKinds();
    auto content = test::MemoryContent({{"scenes/Den.json", kDen},
                                        {"templates/Rock.json", kRock},
                                        {"templates/Wolf.json", R"({"kind": "Monster", "aggroRadius": 0})"}});
    struct Case {
        const char* role;
        // Server flag first, then client flag, as the three cases spell out.
        GameWorld::Roles roles;
        bool placesWolf;
    };
    for (Case c : {Case{"dedicated server", {true, false}, true}, Case{"host", {true, true}, true},
                   Case{"pure client", {false, true}, false}}) {
        test::ServerHarness h(content, c.roles);
        const SceneDefinition* den = SceneDefinition::dict() ? SceneDefinition::dict()->FindByName("Den") : nullptr;
        ASSERT_NE(den, nullptr);
        log::LogCapture logs;
        ASSERT_EQ(LoadScene(h.world, *den), "") << c.role;
        // The den gives its objects no name of their own, so they are found under their template
        // names.
        EXPECT_NE(h.objects.FindByName("Rock"), nullptr) << c.role << ": scenery is every process's own";
        EXPECT_EQ(h.objects.FindByName("Wolf") != nullptr, c.placesWolf) << c.role;
        EXPECT_TRUE(logs.Contains("NavMeshPathfindingIterationsPerFrame: 100 => 250")) << c.role;
    }
}

TEST(SceneLoaderRolesTest, ABudgetBelowOneIsAContentError) {
    auto content = test::MemoryContent(
        {{"scenes/Den.json", R"({"kind": "Scene", "surfaces": [{"name": "G", "min": [0, 0], "max": [9, 9]}],
                                 "pathfindingIterationsPerFrame": 0})"}});
    // Must exist before the harness, which reads the content while it is being constructed.
    log::LogCapture quiet;
    test::ServerHarness h(content);
    // The invalid value leaves no scene dictionary at all, not one that lacks the bad scene, so
    // users of dict() have to expect null.
    EXPECT_EQ(SceneDefinition::dict(), nullptr);
}

TEST_F(SceneLoaderTest, ASceneWithoutWalkableGroundIsAnError) {
    SceneDefinition empty;
    log::LogCapture quiet;
    EXPECT_NE(LoadScene(h.world, empty), "");
    // A failed load must not leave a mesh behind.
    EXPECT_EQ(h.world.navMesh(), nullptr);
}

}  // namespace
}  // namespace dm
