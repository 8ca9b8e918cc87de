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

// Checks how an NPC is built from its template and how the commands a player gives at one treat
// good and bad input. The template tests go from JSON through CheckAll and SetCurrentContent to a
// created Npc. The later fixtures put a player and a shopkeeper in one world, call the commands
// directly and read back gold, bag, target and position. A table's rows share that player and NPC,
// so what one row changes stays for the next unless the loop sets it again.
std::string Describe(const ContentErrors& errors) {
    std::string all;
    for (const auto& e : errors) all += e.Text() + "\n";
    return all;
}

// Lays the given files over a copy of the fixture's content. map::insert keeps an entry that is
// already there, so a template whose path is also in kPlayerContent is dropped without notice;
// pick a new path. The callers still have to run CheckAll and, to look templates up,
// SetCurrentContent.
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
    // The errors are asserted empty before the content becomes current, so a broken template ends
    // the test here with its messages and not later at a failed lookup.
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    const ObjectTemplate* trader = ObjectTemplate::dict()->FindByName("Trader");
    // Covers two failures at once: a name that is not found gives null, and a template of another
    // kind fails the cast. It has to be an ASSERT because trader is dereferenced next.
    ASSERT_NE(dynamic_cast<const NpcTemplate*>(trader), nullptr);
    EXPECT_TRUE(trader->IsNetworked());

    // The unique_ptr owns the new object and npc below only points into it, so object must stay
    // alive for the rest of the test.
    std::unique_ptr<WorldObject> object = trader->Create();
    auto* npc = dynamic_cast<Npc*>(object.get());
    ASSERT_NE(npc, nullptr);
    EXPECT_EQ(npc->tag(), "Npc");
    EXPECT_EQ(npc->healthMax(), 300);
    EXPECT_EQ(npc->welcome, "Hello there.");
    // Stops the test on a wrong size, because saleItems[1] is read next.
    ASSERT_EQ(npc->saleItems.size(), 2u);
    EXPECT_EQ(npc->saleItems[1].Name(), "Helmet");
    ASSERT_TRUE(npc->teleportTo.has_value());
    EXPECT_EQ(npc->teleportTo->name, "Camp");
    EXPECT_EQ(npc->teleportTo->position, (Vector3{10, 0, -5}));
    // From here on the template gives each field a value other than its default, for example false
    // here where an empty template gives true. A field that was not read would therefore show up
    // as a mismatch.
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

// Only the kind is given, so what the NPC holds comes from the defaults. Changing a default
// changes every template that leaves the field out, which is why they are pinned here.
TEST(NpcTemplateTest, AnEmptyTemplateGivesTheDefaults) {
    auto content = ContentWith({{"templates/npcs/Idler.json", R"({"kind": "Npc"})"}});
    ContentErrors errors = content->CheckAll();
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    SetCurrentContent(content);
    std::unique_ptr<WorldObject> object = ObjectTemplate::dict()->FindByName("Idler")->Create();
    // A cast to a reference throws std::bad_cast on the wrong type, so no null check is needed
    // before the fields are read.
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
    // Each pair is a template and a piece of text that its error messages must contain. A teleport
    // destination needs both a name and a position, and the slot count is refused at 8 and at -1,
    // while the Trader template passes with 2.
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
        // Every row builds fresh content, so the same path can be used again and no error carries
        // over. This content is never made current.
        auto content = ContentWith({{"templates/npcs/Bad.json", json}});
        const std::string errors = Describe(content->CheckAll());
        // A template that raises no error gives an empty string, in which nothing is found, so
        // silence fails the row as well.
        EXPECT_NE(errors.find(mentioned), std::string::npos) << errors;
    }
}

class NpcTest : public PlayerTest {
protected:
    // The base fixture is constructed before this initialiser runs, so the world is ready when the
    // player is spawned into it.
    NpcTest() : ayla(SpawnPlayer("Ayla")) {}

    // A shopkeeper with 300 health and 40 mana, started by the server (at less than full to see it filled).
    Npc& SpawnNpc(Vector3 at) {
        auto npc = std::make_unique<Npc>();
        npc->SetName("Shopkeeper");
        npc->_healthMax = {300, 0};
        npc->_manaMax = {40, 0};
        npc->_health.Assign(1);
        npc->_mana.Assign(1);
        // The world takes over the pointer, and npc is null after the move. Use only the returned
        // reference from here on; the cast is valid because the object was made as an Npc above.
        Npc& added = static_cast<Npc&>(h.world.Spawn(std::move(npc), at));
        // Callers rely on the NPC being started when they get it: the start test reads 300 health
        // and 40 mana straight after this call.
        h.Step();
        return added;
    }

    Player& ayla;
};

TEST_F(NpcTest, TheServerStartsItAtFullHealthAndManaAndRunsItsStartHooks) {
    // The registry lives for the process: the member counts into a static, and the test reads the change.
    static int started = 0;
    // The lambda captures nothing, since a captured local would be gone while the registry still
    // held the hook.
    Hooks().Register<Npc>(Npc::kClassName, "OnServerStarted_", "OnServerStarted_Counted", [](Npc&) { ++started; });
    // Other NPCs spawned in this process can raise the counter too, so the test compares with the
    // value just before its own spawn and not with 0.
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
    // Asks about itself as well, so the refusal does not depend on the target being a player.
    EXPECT_FALSE(npc.CanAttack(npc));
}

TEST_F(NpcTest, AWarpMovesItAtOnceAndTellsTheObservers) {
    Npc& npc = SpawnNpc({2, 0, 0});
    // Forgets the calls recorded while the NPC was spawned, so that the count of 1 below belongs
    // to the warp alone.
    calls.seen.clear();
    npc.Warp({10, 0, 10});
    // No step runs between the warp and this check, so the new position has to be there
    // immediately.
    EXPECT_NEAR(npc.position().x, 10, 0.01);
    EXPECT_NEAR(npc.position().z, 10, 0.01);
    EXPECT_EQ(calls.Count<&NetworkNavMeshAgentCarrier::RpcWarp>(), 1u);
}

TEST_F(NpcTest, TheNpcTestNeedsAnIdlePlayerWithALivingNpcTargetInReach) {
    Npc& npc = SpawnNpc({2, 0, 0});  // closest distance: 2 - 0.5 - 0.5 = 1
    Npc& far = SpawnNpc({5.9f, 0, 0});   // 4.9: beyond the range of 4
    Npc& edge = SpawnNpc({5, 0, 0});     // 4: just in reach
    // As far from the player as the NPC that passes, so its row is about the kind of the target
    // and not about distance.
    Monster& wolf = SpawnMonster({0, 0, 2});
    struct Case {
        const char* what;
        Entity* target;
        const char* state;
        // Applies to npc only, whichever entity the row targets.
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
        // The state is written directly and no step follows, so the player's own state logic
        // cannot replace it before the check.
        ayla._state.Assign(c.state);
        // Written in every row, so the row with the dead NPC does not spoil those after it.
        npc._health.Assign(c.deadTarget ? 0 : 300);
        Npc* found = ayla.NpcInReach();
        EXPECT_EQ(found != nullptr, c.passes);
        if (c.passes) {
            // Passing also means getting the targeted NPC itself, not just some NPC nearby.
            EXPECT_EQ(found, c.target);
        }
    }
}

// The services (with the fixture's Pet, a pet item of an 80-health Cub) at a shopkeeper that sells [Pebble, Tonic] with 2
// upgrade holes and teleports to Camp.
class NpcServicesTest : public NpcTest {
protected:
    NpcServicesTest() : shop(SpawnNpc({2, 0, 0})) {
        // The order matters: the buy commands name goods by their index here, 0 for the Pebble and
        // 1 for the Tonic.
        shop.saleItems = {DefinitionRef<ScriptableItem>("Pebble"), DefinitionRef<ScriptableItem>("Tonic")};
        shop.AmountofSlotsForEnchantmentInItemsSold = 2;
        shop.teleportTo = NpcTeleportDestination{"Camp", {30, 0, 30}};
        // Six empty slots make 0 to 5 the valid bag indexes, which is why the tables below use 6
        // as the first index past the bag.
        for (int i = 0; i < 6; ++i) ayla.inventory.Add(ItemSlot());
        // The commands take no NPC as an argument; they work on the player's current target, so it
        // must be set first.
        ayla.SetTarget(&shop);
    }
    static Item ItemOf(const std::string& name) { return Item(test::ItemNamed(name)); }

    Npc& shop;
};

TEST_F(NpcServicesTest, BuyingChecksTheIndexTheAmountTheHolesTheGoldAndTheRoom) {
    struct Case {
        const char* what;
        int64_t gold;
        // index counts in the shop's saleItems, and holes is the upgrade hole count sent along
        // with the order, which must equal the NPC's 2 or the purchase is refused.
        int32_t index, amount, holes;
        bool bought;
        int64_t goldAfter;
    };
    // A Tonic costs 12, so 5 need 60 gold: 59 is refused and 60 leaves 0. A stack holds 20, which
    // costs 240, and 21 is refused outright and not cut down. The Pebble is free, so 3 of them go
    // through with no gold at all.
    const Case cases[] = {
        {"5 at 12 with 59 gold", 59, 1, 5, 2, false, 59},
        {"5 at 12 with 60 gold", 60, 1, 5, 2, true, 0},
        {"a whole stack", 1000, 1, 20, 2, true, 1000 - 240},
        {"0 units", 1000, 1, 0, 2, false, 1000},
        {"a negative amount", 1000, 1, -3, 2, false, 1000},
        {"more than a stack", 1000, 1, 21, 2, false, 1000},
        {"holes other than the NPC's", 1000, 1, 1, 0, false, 1000},
        {"more holes than the NPC's", 1000, 1, 1, 7, false, 1000},
        {"an index below the list", 1000, -1, 1, 2, false, 1000},
        {"an index past the list", 1000, 2, 1, 2, false, 1000},
        {"a free item", 0, 0, 3, 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the bag for each row; units from an earlier purchase would otherwise be counted
        // again and new ones could join an old stack.
        for (int i = 0; i < ayla.inventory.Count(); ++i) ayla.inventory.Set(i, ItemSlot());
        ayla.SetGold(c.gold);
        ayla.CmdNpcBuyItem(c.index, c.amount, c.holes);
        EXPECT_EQ(ayla.gold(), c.goldAfter);
        // Counts both goods, so a refused row must have delivered neither of them.
        const int64_t units = ayla.InventoryCount(ItemOf("Tonic")) + ayla.InventoryCount(ItemOf("Pebble"));
        EXPECT_EQ(units, c.bought ? c.amount : 0);
        if (c.bought) {
            EXPECT_EQ(ayla.inventory[0].upgradeHoles, 2);  // a new stack gets the NPC's holes
            EXPECT_EQ(ayla.inventory[0].upgrade, 0);
            EXPECT_EQ(ayla.inventory[0].upgradeIND, std::vector<int32_t>(7, 0));
        }
    }
}

TEST_F(NpcServicesTest, UnitsJoiningAStackKeepItsUpgradeData) {
    // A stack of 4 with 5 holes and upgrade 1, unlike the shop's 2 holes, so it shows whose data
    // survives the merge.
    ayla.inventory.Set(0, ItemSlot(ItemOf("Tonic"), 4, 5, 1, std::vector<int32_t>{3, 0, 0, 0, 0, 0, 0}));
    ayla.SetGold(100);
    // The order still has to name the NPC's 2 holes, not the 5 of the stack it joins. Two Tonics
    // cost 24, so 100 gold becomes 76 and the stack grows from 4 to 6.
    ayla.CmdNpcBuyItem(1, 2, 2);
    EXPECT_EQ(ayla.inventory[0].amount, 6);
    EXPECT_EQ(ayla.inventory[0].upgradeHoles, 5);
    EXPECT_EQ(ayla.inventory[0].upgrade, 1);
    EXPECT_EQ(ayla.gold(), 76);
}

TEST_F(NpcServicesTest, BuyingIntoAFullBagChangesNothing) {
    // No slot is free and none holds a Tonic to join. With 1000 gold and a price of 12, lack of
    // room is the one thing that stops the purchase, and it must not take the gold first.
    for (int i = 0; i < ayla.inventory.Count(); ++i) ayla.inventory.Set(i, ItemSlot(ItemOf("Pebble"), 10));
    ayla.SetGold(1000);
    ayla.CmdNpcBuyItem(1, 1, 2);
    EXPECT_EQ(ayla.gold(), 1000);
    EXPECT_EQ(ayla.InventoryCount(ItemOf("Tonic")), 0);
}

TEST_F(NpcServicesTest, EveryServiceFailsTheNpcTestTheSameWay) {
    ayla.inventory.Set(0, ItemSlot(ItemOf("Tonic"), 5));
    ayla.inventory.Set(1, ItemSlot(ItemOf("Pet"), 1));
    // The pet is copied out, given 0 health and put back with Set, so that the revive command has
    // a dead creature to work on.
    Item dead = ayla.inventory[1].item;
    dead.summonedHealth = 0;
    ayla.inventory.Set(1, ItemSlot(dead, 1));
    // Each command has what it needs, apart from the failure the row adds: a Tonic to sell, 500
    // gold to spend, a destination and a dead pet. A command that skipped the NPC test would
    // change something below.
    const std::function<void()> commands[] = {
        [&] { ayla.CmdNpcBuyItem(1, 1, 2); },
        [&] { ayla.CmdNpcSellItem(0, 1); },
        [&] { ayla.CmdNpcTeleport(); },
        [&] { ayla.CmdNpcReviveSummonable(1); },
    };
    const struct {
        const char* what;
        std::function<void()> spoil;
    } failures[] = {
        {"out of reach", [&] { shop.Warp({9, 0, 0}); }},
        {"casting", [&] { ayla._state.Assign("CASTING"); }},
        {"moving", [&] { ayla._state.Assign("MOVING"); }},
        {"no target", [&] { ayla.SetTarget(nullptr); }},
    };
    for (const auto& f : failures) {
        for (size_t i = 0; i < std::size(commands); ++i) {
            SCOPED_TRACE(std::string(f.what) + ", command " + std::to_string(i));
            // Everything the failures touch is restored first and spoiled afterwards; the other
            // way round, the reset would undo the failure.
            shop.Warp({2, 0, 0});
            ayla._state.Assign("IDLE");
            ayla.SetTarget(&shop);
            ayla.SetGold(500);
            f.spoil();
            // Read after spoiling, so the comparison sees only what the command itself moved.
            const Vector3 at = ayla.position();
            commands[i]();
            // One set of checks serves all commands: a purchase would take gold and raise the
            // Tonics to 6, a sale would leave 4, a revival would raise the health from 0 and a
            // teleport would change the position.
            EXPECT_EQ(ayla.gold(), 500);
            EXPECT_EQ(ayla.inventory[0].amount, 5);
            EXPECT_EQ(ayla.inventory[1].item.summonedHealth, 0);
            EXPECT_EQ(ayla.InventoryCount(ItemOf("Tonic")), 5);
            EXPECT_EQ(ayla.position(), at);
        }
    }
}

TEST_F(NpcServicesTest, SellingTakesOneToTheWholeStackOfASellableItem) {
    struct Case {
        const char* what;
        ItemSlot slot;
        int32_t index, amount;
        int64_t goldAfter;
        int32_t amountAfter;
    };
    // A Tonic sells for 3, so 2 of them turn 100 gold into 106 and all 5 into 115. Asking for 6 of
    // 5 sells nothing; the amount is not lowered to fit. A slot with amount 0 counts as empty even
    // though it still names an item.
    const Case cases[] = {
        {"part of a stack", ItemSlot(ItemOf("Tonic"), 5), 0, 2, 106, 3},
        {"the whole stack", ItemSlot(ItemOf("Tonic"), 5), 0, 5, 115, 0},
        {"one more than the stack", ItemSlot(ItemOf("Tonic"), 5), 0, 6, 100, 5},
        {"0 units", ItemSlot(ItemOf("Tonic"), 5), 0, 0, 100, 5},
        {"a negative amount", ItemSlot(ItemOf("Tonic"), 5), 0, -1, 100, 5},
        {"an item that is not sellable", ItemSlot(ItemOf("Pebble"), 5), 0, 1, 100, 5},
        {"an empty slot", ItemSlot(ItemOf("Tonic"), 0), 0, 1, 100, 0},
        {"an index past the bag", ItemSlot(ItemOf("Tonic"), 5), 6, 1, 100, 5},
        {"a negative index", ItemSlot(ItemOf("Tonic"), 5), -1, 1, 100, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The slot under test is always 0, also in the rows whose index points elsewhere, so those
        // rows show that a bad index leaves it alone.
        ayla.inventory.Set(0, c.slot);
        ayla.SetGold(100);
        ayla.CmdNpcSellItem(c.index, c.amount);
        EXPECT_EQ(ayla.gold(), c.goldAfter);
        EXPECT_EQ(ayla.inventory[0].amount, c.amountAfter);
    }
}

TEST_F(NpcServicesTest, TheItemOfACreatureThatIsOutIsNotSold) {
    Monster& pet = SpawnMonster({0, 0, 5});  // stands in for the summoned creature
    Item item = ItemOf("Tonic");
    // A Tonic can normally be sold, so the id of a creature that exists in the world is the only
    // thing that blocks this sale.
    item.summoned = pet.id();
    ayla.inventory.Set(0, ItemSlot(item, 1));
    ayla.SetGold(0);
    ayla.CmdNpcSellItem(0, 1);
    EXPECT_EQ(ayla.gold(), 0);
    EXPECT_EQ(ayla.inventory[0].amount, 1);
}

TEST_F(NpcServicesTest, TeleportingWarpsAndClearsTheTargetOnlyWhereThereIsADestination) {
    ayla.CmdNpcTeleport();
    EXPECT_NEAR(ayla.position().x, 30, 0.01);
    EXPECT_NEAR(ayla.position().z, 30, 0.01);
    EXPECT_EQ(ayla.target(), nullptr);

    // Without a destination: nothing moves and the target stays.
    Npc& idler = SpawnNpc({32, 0, 30});
    // This NPC stands 2 from where the player arrived, within reach, so the missing destination is
    // the only reason for nothing to happen.
    ayla.SetTarget(&idler);
    ayla.CmdNpcTeleport();
    EXPECT_NEAR(ayla.position().x, 30, 0.01);
    EXPECT_EQ(ayla.target(), &idler);
}

TEST_F(NpcServicesTest, ReviveNeedsADeadCreatureTheGoldAndAnNpcThatOffersIt) {
    struct Case {
        const char* what;
        const char* item;
        int32_t health;
        int64_t gold;
        bool offered;
        int32_t index;
        bool revived;
    };
    // The price is 25: with 25 gold the revival goes through and leaves 0, with 24 it is refused.
    // One point of health already counts as alive. The Tonic row has 0 health too, so only the
    // lack of a creature to summon stops it.
    const Case cases[] = {
        {"a dead pet", "Pet", 0, 100, true, 0, true},
        {"exactly the price", "Pet", 0, 25, true, 0, true},
        {"a pet with 1 health", "Pet", 1, 100, true, 0, false},
        {"too little gold", "Pet", 0, 24, true, 0, false},
        {"an NPC that does not revive", "Pet", 0, 100, false, 0, false},
        {"an item that summons nothing", "Tonic", 0, 100, true, 0, false},
        {"an index past the bag", "Pet", 0, 100, true, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Item item = ItemOf(c.item);
        item.summonedHealth = c.health;
        item.summonedLevel = 3;
        ayla.inventory.Set(0, ItemSlot(item, 1));
        ayla.SetGold(c.gold);
        shop.offersSummonableRevive = c.offered;
        ayla.CmdNpcReviveSummonable(c.index);
        // A revived pet gets its full 80 health, and a refused one keeps exactly the health the
        // row gave it.
        EXPECT_EQ(ayla.inventory[0].item.summonedHealth, c.revived ? 80 : c.health);
        EXPECT_EQ(ayla.gold(), c.revived ? c.gold - 25 : c.gold);
        EXPECT_EQ(ayla.inventory[0].item.summonedLevel, 3);  // level and experience stay
    }
}

TEST_F(NpcServicesTest, SavingARespawnPointTakesOnlyAPointOfTheWorld) {
    h.world.respawn().respawnTargets = {{0, 0, 0}, {10, 0, 0}};
    // The two lists run in parallel: the name at an index belongs to the point at the same index,
    // so Camp is point 1.
    h.world.respawn().respawnTargetNames = {"Shrine", "Camp"};
    const struct {
        int32_t index;
        // The row that saves 1 comes first, so that saving 0 after it is a visible change. The
        // rows from 2 on must leave a valid index behind, never the bad one they sent.
        int32_t saved;
    } cases[] = {{1, 1}, {0, 0}, {2, 0}, {-1, 0}, {-2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        ayla.CmdRespawnUpdate(c.index);
        EXPECT_EQ(ayla.respawnLocation.get(), c.saved);
    }
    EXPECT_EQ(h.world.respawn().GetRespawntargetInd("Camp"), 1);
    EXPECT_EQ(h.world.respawn().GetRespawntargetInd("Shop"), 0);  // not a point: the first
}

}  // namespace
}  // namespace dm
