// NPCs and the services players use at them: the NPC itself (template, start, never a fighter) and the
// NPC test every service command begins with.
#include <gtest/gtest.h>

#include <ostream>

#include "content/object_template.h"
#include "engine/core/hooks.h"
#include "player_fixture.h"
#include "world/npc/npc.h"
#include "world/npc/npc_template.h"

namespace dm {
namespace {

using test::PlayerTest;

std::string Describe(const ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors) all += e.Text() + "\n";
    return all;
}

std::shared_ptr<Content> ContentWith(const std::map<std::string, std::string>& templates) {
    std::map<std::string, std::string> files = test::kPlayerContent;
    files.insert(templates.begin(), templates.end());
    auto content = test::PlayerTestContent(files);
    RegisterNpcKinds();
    return content;
}

TEST(NpcTemplateTest, EveryServiceFieldReachesTheNpc) {
    auto content = ContentWith({{"templates/npcs/Trader.json", R"({
        "kind": "Npc", "healthMax": 300, "manaMax": 40,
        "welcome": "Hello there.",
        "saleItems": ["Pebble", "Helmet"],
        "teleportTo": {"name": "Camp", "position": [10, 0, -5]},
        "offersGuildManagement": false, "offersSummonableRevive": false, "storage": true,
        "characterLevelRequired": 5, "Upgrade": false, "CharacterLevelRequiredForEnchantments": 7,
        "CharacterClassRequired": true, "CharacterClass": ["Mage"],
        "AmountofSlotsForEnchantmentInItemsSold": 2, "RespawnSave": true})"}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    const ObjectTemplate* trader = ObjectTemplate::dict()->FindByName("Trader");
    ASSERT_NE(dynamic_cast<const NpcTemplate*>(trader), nullptr);
    EXPECT_TRUE(trader->IsNetworked());

    std::unique_ptr<WorldObject> object = trader->Create();
    auto* npc = dynamic_cast<Npc*>(object.get());
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->tag(), "Npc");
    EXPECT_EQ(npc->healthMax(), 300);
    EXPECT_EQ(npc->welcome, "Hello there.");
    ASSERT_EQ(npc->saleItems.size(), 2u);
    EXPECT_EQ(npc->saleItems[1].Name(), "Helmet");
    ASSERT_TRUE(npc->teleportTo.has_value());
    EXPECT_EQ(npc->teleportTo->name, "Camp");
    EXPECT_EQ(npc->teleportTo->position, (Vector3{10, 0, -5}));
    EXPECT_FALSE(npc->offersGuildManagement);
    EXPECT_FALSE(npc->offersSummonableRevive);
    EXPECT_TRUE(npc->storage);
    EXPECT_EQ(npc->characterLevelRequired, 5);
    EXPECT_FALSE(npc->Upgrade);
    EXPECT_EQ(npc->CharacterLevelRequiredForEnchantments, 7);
    EXPECT_TRUE(npc->CharacterClassRequired);
    EXPECT_EQ(npc->CharacterClass, std::vector<std::string>{"Mage"});
    EXPECT_EQ(npc->AmountofSlotsForEnchantmentInItemsSold, 2);
    EXPECT_TRUE(npc->RespawnSave);
}

TEST(NpcTemplateTest, AnEmptyTemplateGivesTheDefaults) {
    auto content = ContentWith({{"templates/npcs/Idler.json", R"({"kind": "Npc"})"}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    std::unique_ptr<WorldObject> object = ObjectTemplate::dict()->FindByName("Idler")->Create();
    auto& npc = dynamic_cast<Npc&>(*object);
    EXPECT_TRUE(npc.saleItems.empty());
    EXPECT_FALSE(npc.teleportTo.has_value());
    EXPECT_TRUE(npc.offersGuildManagement);
    EXPECT_TRUE(npc.offersSummonableRevive);
    EXPECT_FALSE(npc.storage);
    EXPECT_EQ(npc.characterLevelRequired, 1);
    EXPECT_TRUE(npc.Upgrade);
    EXPECT_EQ(npc.CharacterLevelRequiredForEnchantments, 0);
    EXPECT_FALSE(npc.CharacterClassRequired);
    EXPECT_EQ(npc.AmountofSlotsForEnchantmentInItemsSold, 0);
    EXPECT_FALSE(npc.RespawnSave);
}

TEST(NpcTemplateTest, AuthorsAreToldOfBadServiceFields) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"kind": "Npc", "saleItems": ["NoSuchThing"]})", "NoSuchThing"},
        {R"({"kind": "Npc", "teleportTo": {"position": [1, 0, 1]}})", "name"},
        {R"({"kind": "Npc", "teleportTo": {"name": "Nowhere"}})", "position"},
        {R"({"kind": "Npc", "AmountofSlotsForEnchantmentInItemsSold": 8})", "AmountofSlotsForEnchantmentInItemsSold"},
        {R"({"kind": "Npc", "AmountofSlotsForEnchantmentInItemsSold": -1})", "AmountofSlotsForEnchantmentInItemsSold"},
        {R"({"kind": "Npc", "welcom": "typo"})", "welcom"},
    };
    for (const auto& [json, mentioned] : cases) {
        SCOPED_TRACE(json);
        auto content = ContentWith({{"templates/npcs/Bad.json", json}});
        const std::string errors = Describe(content->CheckAll());
        EXPECT_NE(errors.find(mentioned), std::string::npos) << errors;
    }
}

class NpcTest : public PlayerTest {
protected:
    NpcTest() : ayla(SpawnPlayer("Ayla")) {}

    // A shopkeeper with 300 health and 40 mana, started by the server (at less than full to see it filled).
    Npc& SpawnNpc(Vector3 at) {
        auto npc = std::make_unique<Npc>();
        npc->SetName("Shopkeeper");
        npc->_healthMax = {300, 0};
        npc->_manaMax = {40, 0};
        npc->_health.Assign(1);
        npc->_mana.Assign(1);
        Npc& added = static_cast<Npc&>(h.world.Spawn(std::move(npc), at));
        h.Step();
        return added;
    }

    Player& ayla;
};

TEST_F(NpcTest, TheServerStartsItAtFullHealthAndManaAndRunsItsStartHooks) {
    // The registry lives for the process: the member counts into a static, and the test reads the change.
    static int started = 0;
    Hooks().Register<Npc>(Npc::kClassName, "OnServerStarted_", "OnServerStarted_Counted", [](Npc&) { ++started; });
    const int before = started;
    Npc& npc = SpawnNpc({2, 0, 0});
    EXPECT_EQ(npc.health(), 300);
    EXPECT_EQ(npc.mana(), 40);
    EXPECT_EQ(started, before + 1);
    EXPECT_EQ(npc.state(), "IDLE");
    h.Step(10);
    EXPECT_EQ(npc.state(), "IDLE");  // no transitions of its own
}

TEST_F(NpcTest, ItNeverFightsAndIsNoPrey) {
    Npc& npc = SpawnNpc({2, 0, 0});
    EXPECT_FALSE(npc.CanAttack(ayla));
    EXPECT_FALSE(npc.CanAttack(npc));
}

TEST_F(NpcTest, AWarpMovesItAtOnceAndTellsTheObservers) {
    Npc& npc = SpawnNpc({2, 0, 0});
    calls.seen.clear();
    npc.Warp({10, 0, 10});
    EXPECT_NEAR(npc.position().x, 10, 0.01);
    EXPECT_NEAR(npc.position().z, 10, 0.01);
    EXPECT_EQ(calls.Count<&NetworkNavMeshAgentCarrier::RpcWarp>(), 1u);
}

TEST_F(NpcTest, TheNpcTestNeedsAnIdlePlayerWithALivingNpcTargetInReach) {
    Npc& npc = SpawnNpc({2, 0, 0});  // closest distance: 2 - 0.5 - 0.5 = 1
    Npc& far = SpawnNpc({5.9f, 0, 0});   // 4.9: beyond the range of 4
    Npc& edge = SpawnNpc({5, 0, 0});     // 4: just in reach
    Monster& wolf = SpawnMonster({0, 0, 2});
    struct Case {
        const char* what;
        Entity* target;
        const char* state;
        bool deadTarget;
        bool passes;
    };
    const Case cases[] = {
        {"an NPC in reach", &npc, "IDLE", false, true},
        {"an NPC at exactly the range", &edge, "IDLE", false, true},
        {"an NPC out of reach", &far, "IDLE", false, false},
        {"no target", nullptr, "IDLE", false, false},
        {"a monster", &wolf, "IDLE", false, false},
        {"a dead NPC", &npc, "IDLE", true, false},
        {"while casting", &npc, "CASTING", false, false},
        {"while moving", &npc, "MOVING", false, false},
        {"while dead", &npc, "DEAD", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ayla.SetTarget(c.target);
        ayla._state.Assign(c.state);
        npc._health.Assign(c.deadTarget ? 0 : 300);
        Npc* found = ayla.NpcInReach();
        EXPECT_EQ(found != nullptr, c.passes);
        if (c.passes) {
            EXPECT_EQ(found, c.target);
        }
    }
}

}  // namespace
}  // namespace dm
