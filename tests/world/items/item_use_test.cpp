// Using items: the use command's checks and broadcast, potions and the order of their effects, cooldown
// buffs shared by name, monster scrolls, and the summonable items' own rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "items_fixture.h"
#include "world/items/summonable_item.h"

namespace dm {
namespace {

using namespace test;

// Checks what happens when a player uses an item, by calling the use command and then reading the
// slot, the player's values, the recorded broadcasts and the monsters in the world. The harness
// supplies time: stepping runs frames, so buffs run out and monsters leave, while moving the clock
// alone runs none. Most tests act as a dedicated server. Two others build a host and a client, to
// separate the broadcast being sent from the item's client side being run.
class UseTest : public ItemsTest {};

// ---- potions ----

TEST_F(UseTest, APotionsEffectsComeInOrder) {
    // Maximum health and mana grow by 50 a level; the Elixir's cooldown adds 20 to the maximum health.
    Player& p = SpawnPlayer({}, 2, [](Player& p) {
        // Level 1 with full health and mana makes the order visible, since an effect can only show
        // above 100 if something raised its maximum first.
        p.level.Assign(1);
        p._healthMax = {100, 50};
        p._health.Assign(100);
        p._manaMax = {100, 50};
        p._mana.Assign(100);
        p._experienceMax = {100, 1.1f};
    });
    // The arithmetic below needs level 2 to be exactly one level up from a known threshold of 100
    // points.
    ASSERT_EQ(p.experienceMax(), 100);
    p.inventory.Set(0, SlotOf("Elixir", 2));
    p.CmdUseInventoryItem(0);
    // The cooldown first (the limit is 120), then health, then mana, then the level up: health 140 would
    // mean experience came first, 100 that the cooldown came after health.
    EXPECT_EQ(p.health(), 120);
    // Mana stays at the level 1 maximum although level 2 allows 150. It would be higher if the
    // level up had come before the mana.
    EXPECT_EQ(p.mana(), 100);
    EXPECT_EQ(p.level.get(), 2);
    // 100 for level 1, 50 for the second level and 20 from the running cooldown buff.
    EXPECT_EQ(p.healthMax(), 170);
    EXPECT_EQ(p.inventory[0].amount, 1);
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 1u);
}

TEST_F(UseTest, NegativeUsageReducesWithinTheRanges) {
    Player& p = SpawnPlayer();
    TestCreature& pet = SpawnCreature({2, 0, 0});
    p._activePet = pet.id();
    // Fewer points than the Tonic takes away, so the loss has to stop at 0 and must not cost a
    // level.
    p._experience = 30;
    p.inventory.Set(0, SlotOf("Tonic", 1));
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(p.health(), 0);
    EXPECT_EQ(p.mana(), 80);
    EXPECT_EQ(p.experience(), 0);
    EXPECT_EQ(p.level.get(), 10);
    EXPECT_EQ(pet.health(), 75);
    EXPECT_EQ(p.inventory[0].amount, 0);
}

TEST_F(UseTest, ADeadPetIsNotRevivedByAPotion) {
    Player& p = SpawnPlayer();
    TestCreature& pet = SpawnCreature({2, 0, 0});
    pet.SetHealth(0);
    p._activePet = pet.id();
    p.inventory.Set(0, SlotOf("Tonic", 1));
    // The Tonic also drains its drinker, down to 0 in the test above, so the player's health is
    // set explicitly here before the use.
    p._health.Assign(1000);
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(pet.health(), 0);
}

TEST_F(UseTest, ADeadPlayerUsesNothing) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("HealthPotion", 3));
    p._health.Assign(0);  // killed this frame: the state machine has not seen it yet
    Hush(p);
    p.CmdUseInventoryItem(0);
    EXPECT_TRUE(Silent(p));
    EXPECT_EQ(p.health(), 0);
}

// The slot is empty once the last unit is gone, yet the broadcast must still go out once for the
// item that was used.
TEST_F(UseTest, TheLastUnitEmptiesTheSlotAndStillReachesTheObservers) {
    Player& p = SpawnPlayer();
    p._health.Assign(500);
    p.inventory.Set(0, SlotOf("HealthPotion", 1));
    p.CmdUseInventoryItem(0);
    // One potion heals 40, so 500 becomes 540.
    EXPECT_EQ(p.health(), 540);
    EXPECT_EQ(p.inventory[0].amount, 0);
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 1u);
}

// ---- cooldowns ----

TEST_F(UseTest, CooldownBuffsAreSharedByName) {
    Player& p = SpawnPlayer();
    p._health.Assign(100);
    p._mana.Assign(10);
    Fill(p, {{"HealthPotion", 5}, {"GreatHealthPotion", 5}, {"ManaPotion", 5}});
    p.CmdUseInventoryItem(0);
    p.CmdUseInventoryItem(1);  // the same cooldown runs
    p.CmdUseInventoryItem(0);
    p.CmdUseInventoryItem(2);  // a cooldown of its own
    // Only the first and the last of the four uses worked: one HealthPotion and one ManaPotion are
    // gone, and the blocked uses cost nothing. The three zeros are the unused slots of the bag.
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{4, 5, 4, 0, 0, 0}));
    // 100 + 40 from a single potion. A second one getting through would show here as well as in
    // the amounts.
    EXPECT_EQ(p.health(), 140);
    EXPECT_EQ(p.mana(), 40);
    h.StepFor(5.1);  // the mana cooldown is over, the potion cooldown not yet
    p.CmdUseInventoryItem(1);
    p.CmdUseInventoryItem(2);
    EXPECT_EQ(Amounts(p), (std::vector<int32_t>{4, 5, 3, 0, 0, 0}));
    // This makes 10.1 seconds in all since the first potion, so the shared cooldown is over and
    // the stronger potion works for the first time.
    h.StepFor(5.0);
    p.CmdUseInventoryItem(1);
    EXPECT_EQ(Amounts(p)[1], 4);
}

// The cooldown is an ordinary buff, so it could land on whoever is targeted. It must go to the
// user and leave the selected target alone.
TEST_F(UseTest, TheCooldownGoesOnThePlayerAndTheTargetStays) {
    Player& p = SpawnPlayer();
    TestCreature& other = SpawnCreature({3, 0, 0});
    p.SetTarget(&other);
    p.inventory.Set(0, SlotOf("HealthPotion", 2));
    p.CmdUseInventoryItem(0);
    EXPECT_NE(p.GetBuffIndexByName("PotionCooldown"), -1);
    EXPECT_EQ(other.buffs.Count(), 0);
    EXPECT_EQ(p.target(), &other);
}

TEST_F(UseTest, ACooldownWhoseTimeIsUpNoLongerCountsBeforeItIsRemoved) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("HealthPotion", 2));
    p.CmdUseInventoryItem(0);
    h.clock.Advance(10.0);  // no frame ran: the buff is still in the list
    // Without the old buff still in the list, the second use would prove nothing about how its end
    // time is judged.
    ASSERT_NE(p.GetBuffIndexByName("PotionCooldown"), -1);
    p.CmdUseInventoryItem(0);
    // Both units are gone, so the second use was accepted: a buff with no time left does not
    // block, even at the exact moment it ends.
    EXPECT_EQ(p.inventory[0].amount, 0);
}

// ---- the use broadcast ----

class HostUseTest : public ItemsTest {
protected:
    // Server and client in one process, so a broadcast sent by the server also runs locally as an
    // observer would run it.
    HostUseTest() : ItemsTest({true, true}) {}
};

TEST_F(HostUseTest, ObserversRunTheItemsOnUsed) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("Chime", 2));
    p.CmdUseInventoryItem(0);
    EXPECT_EQ(ChimesHeard(), std::vector<std::string>{"Ada"});
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 1u);
    EXPECT_EQ(p.inventory[0].amount, 2);  // a plain usable item is not used up
}

TEST_F(UseTest, ADedicatedServerRunsNoClientSide) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("Chime", 1));
    p.CmdUseInventoryItem(0);
    // The server still sends the call to its observers. Only the item's own client reaction is
    // left out, as the empty list below shows.
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 1u);
    EXPECT_TRUE(ChimesHeard().empty());
}

TEST(ClientUse, AReceivedUseRunsTheItemsOnUsed) {
    ServerHarness client(ItemTestContent(ItemFixtureFiles()), {false, true});
    Player& p = client.Spawn<Player>({});
    p.SetName("Cy");
    // The list of chimes is shared between tests, so what earlier ones left is removed before this
    // one counts.
    ChimesHeard().clear();
    p.RpcUsedItem(Item(ItemNamed("Chime")));  // a client never makes the call itself
    EXPECT_TRUE(ChimesHeard().empty());
    {
        // While this object lives, calls count as received from the server. The braces end that at
        // the right place.
        GameWorld::ReceivedCallScope received(client.world);
        p.RpcUsedItem(Item(ItemNamed("Chime")));
        Item stale;
        stale.hash = 777;
        p.RpcUsedItem(stale);  // an item this client does not know shows nothing
    }
    // One entry in total: neither the call the client made itself nor the unknown item added
    // another.
    EXPECT_EQ(ChimesHeard(), std::vector<std::string>{"Cy"});
}

// ---- monster scrolls ----

TEST_F(UseTest, AScrollCallsItsMonstersAroundTheReader) {
    // Away from the origin, so that monsters placed around the world's centre instead of the
    // reader would fail the distance check.
    const Vector3 at{10, 0, -4};
    Player& p = SpawnPlayer(at);
    p.inventory.Set(0, SlotOf("WolfCall", 2));
    ASSERT_TRUE(h.objects.FindAllWithTag("Monster").empty());
    p.CmdUseInventoryItem(0);
    int wolves = 0, bears = 0;
    for (WorldObject* o : h.objects.FindAllWithTag("Monster")) {
        auto* m = dynamic_cast<Monster*>(o);
        ASSERT_NE(m, nullptr);
        Vector3 offset = m->position() - at;
        if (m->name() == "Wolf") {
            ++wolves;
            // Distance on the ground only, leaving out the height. The small addition allows for
            // rounding of points right on the circle's edge.
            EXPECT_LE(std::sqrt(offset.x * offset.x + offset.z * offset.z), 5.0f + 1e-4f);
        } else if (m->name() == "Bear") {
            ++bears;
            EXPECT_EQ(m->position(), at);
        }
    }
    EXPECT_EQ(wolves, 3);
    EXPECT_EQ(bears, 1);
    EXPECT_EQ(h.objects.FindAllWithTag("Monster").size(), 4u);  // the entry without a monster calls none
    EXPECT_EQ(p.inventory[0].amount, 1);
}

TEST_F(UseTest, ScrolledMonstersAreSpreadOut) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("WolfCall", 1));
    p.CmdUseInventoryItem(0);
    std::vector<Vector3> wolves;
    for (WorldObject* o : h.objects.FindAllWithTag("Monster"))
        if (o->name() == "Wolf") wolves.push_back(static_cast<Monster*>(o)->position());
    ASSERT_EQ(wolves.size(), 3u);
    // Places are random, so the test asks only that the three wolves do not all stand on one spot.
    // Two together would pass.
    EXPECT_FALSE(wolves[0] == wolves[1] && wolves[1] == wolves[2]);
}

// Called monsters are the reader's doing, not part of the world's population.
TEST_F(UseTest, CalledMonstersNeverRespawnAndLeaveAtTheEndOfTheirLifetime) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("WolfCall", 1));
    p.CmdUseInventoryItem(0);
    const auto called = h.objects.FindAllWithTag("Monster");
    ASSERT_EQ(called.size(), 4u);
    for (WorldObject* o : called) {
        const auto& m = static_cast<const Monster&>(*o);
        EXPECT_FALSE(m.respawn) << m.name();
        EXPECT_EQ(m.caller, p.id()) << m.name();
    }
    // The two steps lie on either side of 30 seconds: at 29.5 all four are still there, and at
    // 30.5 none is.
    h.StepFor(29.5);
    EXPECT_EQ(h.objects.FindAllWithTag("Monster").size(), 4u);
    h.StepFor(1);
    EXPECT_TRUE(h.objects.FindAllWithTag("Monster").empty());
}

TEST_F(UseTest, CalledMonstersLeaveWithTheirCaller) {
    Player& p = SpawnPlayer();
    Player& other = SpawnPlayer({20, 0, 0});
    p.inventory.Set(0, SlotOf("WolfCall", 1));
    other.inventory.Set(0, SlotOf("WolfHorde", 1));
    p.CmdUseInventoryItem(0);
    other.CmdUseInventoryItem(0);
    // Four from the WolfCall and 40 from the WolfHorde. Two scrolls of different size show whose
    // monsters left.
    ASSERT_EQ(h.objects.FindAllWithTag("Monster").size(), 44u);
    h.objects.Destroy(p.id());  // logged out
    h.Step(2);
    const auto left = h.objects.FindAllWithTag("Monster");
    EXPECT_EQ(left.size(), 40u);  // the other reader's stay
    for (WorldObject* o : left) EXPECT_EQ(static_cast<const Monster&>(*o).caller, other.id());
}

TEST_F(UseTest, AKilledCalledMonsterKeepsItsCorpseTimeAndDoesNotComeBack) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("WolfHorde", 1));
    p.CmdUseInventoryItem(0);
    auto* wolf = static_cast<Monster*>(h.objects.FindAllWithTag("Monster").front());
    // Kept because the wolf's pointer must not be used once the object is removed. From then on
    // the world is asked by id.
    const ObjectId id = wolf->id();
    wolf->SetHealth(0);
    // One frame lets the state machine notice the lost health and enter the dead state, where the
    // corpse's time starts.
    h.Step();
    ASSERT_EQ(wolf->state(), "DEAD");
    h.StepFor(wolf->deathTime - 1);
    EXPECT_NE(h.objects.Find(id), nullptr);  // still lootable
    // The first 2 seconds pass the end of the corpse's time, and the rest passes the moment a
    // respawning monster would be back. The wait is worked out before any frame runs, while the
    // wolf still exists.
    h.StepFor(2 + wolf->respawnTime + 1);
    EXPECT_EQ(h.objects.Find(id), nullptr);
    // 40 less the killed one, so no replacement has appeared under another id either.
    EXPECT_EQ(h.objects.FindAllWithTag("Monster").size(), 39u);
}

// A box on the ground from `min` to `max` (x and z) that is a safe zone.
void AddSafeZone(ServerHarness& h, float minX, float maxX, float minZ, float maxZ) {
    WorldObject* zone = h.objects.Add(std::make_unique<WorldObject>("TownSquare", "SafeZone"));
    // Box sizes are given as halves, measured from the centre. From 1 to 30 in x gives a half of
    // 14.5 around a centre of 15.5.
    const Vector3 half{(maxX - minX) / 2, 2, (maxZ - minZ) / 2};
    // A trigger reports who is inside without blocking movement, so players and monsters can walk
    // into the zone.
    h.world.physics().Add(physics::ColliderDesc::Box(zone->id(), {0, 1, 0}, half).AsTrigger());
    h.world.physics().SetPose(zone->id(), {(minX + maxX) / 2, 0, (minZ + maxZ) / 2});
}

TEST_F(UseTest, NoScrollIsReadInASafeZone) {
    AddSafeZone(h, -10, 10, -10, 10);
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("WolfCall", 2));
    // The zone is noticed through physics contacts, which need frames to run. The assertion below
    // makes sure that has happened before the scroll is read.
    h.Step(2);
    ASSERT_TRUE(p.inSafeZone);
    p.CmdUseInventoryItem(0);
    EXPECT_TRUE(h.objects.FindAllWithTag("Monster").empty());
    // A refused scroll is not used up, and no broadcast goes out for it.
    EXPECT_EQ(p.inventory[0].amount, 2);
    EXPECT_EQ(calls.Count<&Player::RpcUsedItem>(), 0u);
}

TEST_F(UseTest, NoMonsterIsCalledIntoASafeZone) {
    // The town begins a metre east of the reader: about half of the circle lies in it.
    AddSafeZone(h, 1, 30, -30, 30);
    Player& p = SpawnPlayer();
    p.inventory.Set(0, SlotOf("WolfHorde", 1));
    h.Step(2);
    ASSERT_FALSE(p.inSafeZone);
    p.CmdUseInventoryItem(0);
    const auto called = h.objects.FindAllWithTag("Monster");
    // With 40 random places and about half the circle closed, the count varies, so the bounds are
    // wide. Below 35 shows that monsters were left out, above 5 that the scroll still worked.
    EXPECT_GT(called.size(), 5u);
    EXPECT_LT(called.size(), 35u);
    h.Step(2);  // the trigger contacts of the newcomers
    for (WorldObject* o : called) {
        const auto& wolf = static_cast<const Monster&>(*o);
        // The whole body has to stay outside, not just its centre: position plus radius must end
        // before the zone's edge at x = 1.
        EXPECT_LT(wolf.position().x + wolf.colliderRadius, 1.0f);
        EXPECT_FALSE(wolf.inSafeZone);
    }
    // The scroll is spent even though some of its monsters found no place.
    EXPECT_EQ(p.inventory[0].amount, 0);
}

// ---- summonable items ----

struct SummonCase {
    const char* name;
    std::string state;
    int32_t summonedHealth;
    int32_t summonedLevel;
    double riskyDelay;  // nextRiskyActionTime - now
    bool usable;
};

class SummonableTest : public ItemsTest, public ::testing::WithParamInterface<SummonCase> {};

TEST_P(SummonableTest, TheSharedChecks) {
    const SummonCase& c = GetParam();
    Player& p = SpawnPlayer();
    Item whistle(ItemNamed("Whistle"));
    // The creature's condition is stored in the item, so it has to be set on this copy before the
    // copy goes into the slot.
    whistle.summonedHealth = c.summonedHealth;
    whistle.summonedLevel = c.summonedLevel;
    p.inventory.Set(0, ItemSlot(whistle, 1));
    p._state = c.state;
    p.nextRiskyActionTime = p.Now() + c.riskyDelay;
    const auto& item = dynamic_cast<const SummonableItem&>(ItemNamed("Whistle"));
    // Naming the class calls its own version of the check and skips any override in the Whistle's
    // kind, so only the shared rules are tested.
    EXPECT_EQ(item.SummonableItem::CanUse(p, 0), c.usable);
}

// The limits themselves are allowed: a creature of level 10 for a player of level 10, and a risky
// action time that is exactly now. One level more or half a second to wait is refused.
INSTANTIATE_TEST_SUITE_P(Cases, SummonableTest,
                         ::testing::Values(SummonCase{"IdleWithALivingCreature", states::kIdle, 50, 10, 0, true},
                                           SummonCase{"Moving", states::kMoving, 50, 1, -5, true},
                                           SummonCase{"NotWhileCasting", states::kCasting, 50, 1, 0, false},
                                           SummonCase{"NotADeadCreature", states::kIdle, 0, 1, 0, false},
                                           SummonCase{"NotACreatureAboveThePlayer", states::kIdle, 50, 11, 0, false},
                                           SummonCase{"NotBeforeTheRiskyActionTime", states::kIdle, 50, 1, 0.5, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UseTest, TwoSummonsWithinASecond) {
    Player& p = SpawnPlayer();
    Item whistle(ItemNamed("Whistle"));
    whistle.summonedHealth = 50;
    whistle.summonedLevel = 1;
    p.inventory.Set(0, ItemSlot(whistle, 1));
    const auto& item = dynamic_cast<const SummonableItem&>(ItemNamed("Whistle"));
    // The shared part of using sets the time of the next risky action. The checks at 0.9 and 1.1
    // seconds place that time about one second later.
    item.SummonableItem::Use(p, 0);
    EXPECT_FALSE(item.SummonableItem::CanUse(p, 0));
    h.StepFor(0.9);
    EXPECT_FALSE(item.SummonableItem::CanUse(p, 0));
    h.StepFor(0.2);
    EXPECT_TRUE(item.SummonableItem::CanUse(p, 0));
}

}  // namespace
}  // namespace dm
