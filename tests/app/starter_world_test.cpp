// The world that ships in data/: it loads clean, its scene builds a mesh with both named surfaces, the pass
// joins the plains to the canyon, every class has its start position in the town's safe zone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/bot.h"
#include "app/commands.h"
#include "content/content.h"
#include "content/scene_definition.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"
#include "world/items/summonable_item.h"
#include "world/monster/monster_template.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"
#include "world/npc/npc_template.h"
#include "world/scene_loader.h"

namespace dm {
namespace {

class StarterWorldTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { app::RegisterAllKinds(); }

    StarterWorldTest() : h(Content::FromFolder(test::SourceDir() / "data")) {}

    const SceneDefinition* World() {
        const auto* scenes = SceneDefinition::dict();
        return scenes ? scenes->FindByName("Drossmoor") : nullptr;
    }

    test::ServerHarness h;
};

TEST_F(StarterWorldTest, ShippedContentHasNoErrors) {
    auto content = Content::FromFolder(test::SourceDir() / "data");
    ContentErrors errors = content->CheckAll();
    for (const auto& e : errors) ADD_FAILURE() << e.Text();
}

TEST_F(StarterWorldTest, TheWorldSceneLoadsWithBothRegions) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LoadScene(h.world, *scene), "");
    const auto& mesh = *h.world.navMesh();
    EXPECT_EQ(mesh.SurfaceNameAt({150, 0, 300}), "RiverPlainsTerrain");
    EXPECT_EQ(mesh.SurfaceNameAt({900, 0, 560}), "ForsakenCanyonTerrain");
}

TEST_F(StarterWorldTest, ThePassJoinsTheTownToTheCanyon) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LoadScene(h.world, *scene), "");
    auto path = h.world.navMesh()->FindPath({55, 0, 300}, {700, 0, 300});
    ASSERT_TRUE(path.complete);
    // The path crosses the line x = 620 inside the pass (z between 292 and 308) and nowhere else.
    int crossings = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.x - 620) * (b.x - 620) > 0 || a.x == b.x) continue;
        float z = a.z + (b.z - a.z) * (620 - a.x) / (b.x - a.x);
        EXPECT_GT(z, 291.9f);
        EXPECT_LT(z, 308.1f);
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
    // The river between the bridges makes the way longer than the straight line.
    EXPECT_GT(path.Length(), Distance(Vector3{55, 0, 300}, Vector3{700, 0, 300}) + 20);
    // Walking straight east from the plains outside the pass meets the canyon's edge.
    EXPECT_FALSE(h.world.navMesh()->Raycast({590, 0, 100}, {650, 0, 100}));
}

// The canyon's far gate is the only way into the burning fields: a path from the canyon camp to the fields'
// camp crosses the line x = 1260 inside the gate (z between 292 and 308), and the straight line east of the
// canyon elsewhere meets its edge.
TEST_F(StarterWorldTest, TheFarGateJoinsTheCanyonToTheBurningFields) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LoadScene(h.world, *scene), "");
    const auto& mesh = *h.world.navMesh();
    EXPECT_EQ(mesh.SurfaceNameAt({1500, 0, 450}), "BurningFieldsTerrain");
    auto path = mesh.FindPath({690, 0, 300}, {1310, 0, 300});
    ASSERT_TRUE(path.complete);
    int crossings = 0;
    for (size_t i = 1; i < path.corners.size(); ++i) {
        Vector3 a = path.corners[i - 1], b = path.corners[i];
        if ((a.x - 1260) * (b.x - 1260) > 0 || a.x == b.x) continue;
        float z = a.z + (b.z - a.z) * (1260 - a.x) / (b.x - a.x);
        EXPECT_GT(z, 291.9f);
        EXPECT_LT(z, 308.1f);
        ++crossings;
    }
    EXPECT_EQ(crossings, 1);
    EXPECT_FALSE(mesh.Raycast({1220, 0, 80}, {1300, 0, 80}));
    EXPECT_FALSE(mesh.Raycast({1220, 0, 520}, {1300, 0, 520}));
}

TEST_F(StarterWorldTest, EveryClassStartsInTheTownSafeZone) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    const SceneTrigger* town = nullptr;
    for (const auto& t : scene->triggers)
        if (t.name == "TownSquare") town = &t;
    ASSERT_NE(town, nullptr);
    EXPECT_EQ(town->tag, "SafeZone");
    for (const char* className : {"Warrior", "Archer", "Mage"}) {
        SCOPED_TRACE(className);
        auto starts = scene->StartPositionsFor(className);
        ASSERT_FALSE(starts.empty());
        Vector3 p = starts.front();
        EXPECT_LE(std::abs(p.x - town->center.x), town->size.x / 2);
        EXPECT_LE(std::abs(p.z - town->center.z), town->size.z / 2);
    }
}

// The townsfolk: every service the game has is offered somewhere, each NPC stands on the mesh inside a
// safe zone, the teleporters lead to walkable places in the other safe zone, and the respawn points are
// the keepers, in the town and in both camps.
TEST_F(StarterWorldTest, TheTownsfolkOfferEveryServiceFromSafeGround) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LoadScene(h.world, *scene), "");
    const auto& mesh = *h.world.navMesh();
    auto inSafeZone = [&](Vector3 p) {
        for (const auto& t : scene->triggers)
            if (t.tag == "SafeZone" && std::abs(p.x - t.center.x) <= t.size.x / 2 && std::abs(p.z - t.center.z) <= t.size.z / 2)
                return true;
        return false;
    };
    bool sells = false, revives = false, saves = false;
    int teleports = 0;
    std::vector<std::string> sold;
    for (const auto& placed : scene->objects) {
        const auto* npc = dynamic_cast<const NpcTemplate*>(placed.objectTemplate.Get());
        if (!npc) continue;
        SCOPED_TRACE(placed.objectTemplate.Name());
        EXPECT_TRUE(mesh.IsOnMesh(placed.position, 1.0f));
        EXPECT_TRUE(inSafeZone(placed.position));
        const NpcTemplateValues& v = npc->values;
        EXPECT_FALSE(v.welcome.empty());
        for (const auto& item : v.saleItems) sold.push_back(item.Name());
        sells = sells || !v.saleItems.empty();
        revives = revives || v.offersSummonableRevive;
        saves = saves || v.RespawnSave;
        if (v.teleportTo) {
            ++teleports;
            EXPECT_TRUE(mesh.IsOnMesh(v.teleportTo->position, 1.0f));
            EXPECT_TRUE(inSafeZone(v.teleportTo->position));
            EXPECT_GT(Distance(v.teleportTo->position, placed.position), 100);  // to the other place
        }
    }
    EXPECT_TRUE(sells && revives && saves);
    EXPECT_EQ(teleports, 2);  // town to canyon and back
    for (const char* item : {"SmallHealthPotion", "Arrow", "TrainingSword", "ShortBow", "ApprenticeStaff"})
        EXPECT_NE(std::find(sold.begin(), sold.end(), item), sold.end()) << item;
    // Two pets and two mounts, every summonable sold in town or the canyon, each calling its own kind.
    std::set<std::string> pets, mounts;
    for (const auto& item : ScriptableItem::dict()->All()) {
        const auto* summonable = dynamic_cast<const SummonableItem*>(item.get());
        if (!summonable) continue;
        SCOPED_TRACE(item->Name());
        EXPECT_NE(std::find(sold.begin(), sold.end(), item->Name()), sold.end());
        const ObjectTemplate* creature = summonable->summonTemplate.Get();
        ASSERT_NE(creature, nullptr);
        const std::unique_ptr<WorldObject> made = creature->Create();
        if (dynamic_cast<const PetItem*>(summonable)) {
            EXPECT_NE(dynamic_cast<const Pet*>(made.get()), nullptr);
            pets.insert(item->Name());
        } else if (dynamic_cast<const MountItem*>(summonable)) {
            EXPECT_NE(dynamic_cast<const Mount*>(made.get()), nullptr);
            mounts.insert(item->Name());
        }
        EXPECT_GT(summonable->SummonedHealthMax().value_or(0), 0);
    }
    EXPECT_GE(pets.size(), 2u);
    EXPECT_GE(mounts.size(), 2u);

    const TovRespawn& respawn = h.world.respawn();
    ASSERT_EQ(respawn.respawnTargets.size(), 3u);
    EXPECT_EQ(respawn.respawnTargetNames, (std::vector<std::string>{"Brother Aldric", "Sister Maren", "Brother Kael"}));
    for (Vector3 p : respawn.respawnTargets) {
        EXPECT_TRUE(inSafeZone(p));
        EXPECT_TRUE(mesh.IsOnMesh(p, 2.5f));  // the scatter stays on the ground
    }
}

// What the shopping bots walk to: the first shop that sells what they run out of, the town's merchant; the
// quartermasters of the two camps come after it.
TEST_F(StarterWorldTest, TheBotsFindTheMerchantOfArrowsAndPotions) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    const std::vector<app::BotShop> shops = app::FindShops(*scene);
    ASSERT_EQ(shops.size(), 3u);
    EXPECT_EQ(shops[0].position, (Vector3{38, 0, 300}));
    for (const char* item : {"Arrow", "SmallHealthPotion"})
        EXPECT_NE(std::find(shops[0].items.begin(), shops[0].items.end(), item), shops[0].items.end()) << item;
}

// The plains are for new characters, the canyon for the strong and the burning fields for the strongest:
// every placed monster stands on the mesh of its region, each region holds harder kinds than the one before
// it, none of them in a town or a camp.
TEST_F(StarterWorldTest, ThePlainsHoldTheEasierMonstersAndTheCanyonTheHarderOnes) {
    const SceneDefinition* scene = World();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(LoadScene(h.world, *scene), "");
    const auto& mesh = *h.world.navMesh();
    int plainsHardest = 0, canyonEasiest = 1 << 30, canyonHardest = 0, fieldsEasiest = 1 << 30;
    int plains = 0, canyon = 0, fields = 0;
    for (const auto& placed : scene->objects) {
        const auto* monster = dynamic_cast<const MonsterTemplate*>(placed.objectTemplate.Get());
        if (!monster) continue;
        SCOPED_TRACE(placed.objectTemplate.Name());
        EXPECT_TRUE(mesh.IsOnMesh(placed.position, 1.0f));
        const int level = monster->values.entity.level;
        const std::string surface = mesh.SurfaceNameAt(placed.position);
        if (surface == "RiverPlainsTerrain") {
            plainsHardest = std::max(plainsHardest, level);
            ++plains;
        } else if (surface == "ForsakenCanyonTerrain") {
            canyonEasiest = std::min(canyonEasiest, level);
            canyonHardest = std::max(canyonHardest, level);
            ++canyon;
        } else if (surface == "BurningFieldsTerrain") {
            fieldsEasiest = std::min(fieldsEasiest, level);
            ++fields;
        } else {
            ADD_FAILURE() << "a monster on " << surface;
        }
        for (const auto& t : scene->triggers) {
            if (t.tag != "SafeZone") continue;
            const bool inside = std::abs(placed.position.x - t.center.x) <= t.size.x / 2 &&
                                std::abs(placed.position.z - t.center.z) <= t.size.z / 2;
            EXPECT_FALSE(inside) << "a monster in the safe zone " << t.name;
        }
    }
    EXPECT_GT(plains, 0);
    EXPECT_GT(canyon, 0);
    EXPECT_GT(fields, 0);
    EXPECT_LT(plainsHardest, canyonEasiest);
    EXPECT_LE(canyonHardest, fieldsEasiest);
}

}  // namespace
}  // namespace dm
