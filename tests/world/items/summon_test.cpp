// Pets and mounts called from their items: the rules of summoning, the creature's state going back into
// its slot, the pet's place beside its owner, its fights and its level cap, and the mount under its rider.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "items_fixture.h"
#include "world/npc/npc.h"
#include "world/items/summonable_item.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"

namespace dm {
namespace {

using test::ItemNamed;
using test::ItemsTest;

// Creatures here come from items in the bag: a test writes the wanted state into a slot, uses that
// slot, and later reads back what the creature left there.
class SummonTest : public ItemsTest {
protected:
    // A slot of `name` whose creature has the given state.
    static ItemSlot Creature(const std::string& name, int32_t health, int32_t level, int64_t experience = 0,
                             int32_t amount = 1) {
        Item item(ItemNamed(name));
        // A new item already carries full health and level one, so these three overwrite its
        // starting state.
        item.summonedHealth = health;
        item.summonedLevel = level;
        item.summonedExperience = experience;
        return ItemSlot(item, amount);
    }
    // Gives null when no pet is out, so it also serves to ask whether a summon worked.
    static Pet* PetOf(const Player& p) { return dynamic_cast<Pet*>(p.activePet()); }
    static Mount* MountOf(const Player& p) { return dynamic_cast<Mount*>(p.activeMount()); }
    // A living wolf that stands still and never wanders.
    Monster& SpawnWolf(Vector3 at) {
        auto m = std::make_unique<Monster>();
        m->SetName("Wolf");
        m->aggroRadius = 0;
        m->moveProbability = 0;
        // A killed wolf stays gone and cannot return in the middle of a test.
        m->respawn = false;
        // The amount that the killing blow test expects the pet to earn.
        m->rewardExperience = 40;
        m->_healthMax = {50, 0};
        // The world takes over the object, so only the returned reference is used from here on.
        auto& added = static_cast<Monster&>(h.world.Spawn(std::move(m), at));
        h.Step();
        return added;
    }
};

TEST_F(SummonTest, ANewItemStartsWithTheCreaturesFullHealthAtLevelOne) {
    const Item whistle(ItemNamed("Whistle"));
    // Whistle and Saddle call creatures of different full health, 100 and 200, so the value must
    // come from the creature behind each item.
    EXPECT_EQ(whistle.summonedHealth, 100);
    EXPECT_EQ(whistle.summonedLevel, 1);
    const Item saddle(ItemNamed("Saddle"));
    EXPECT_EQ(saddle.summonedHealth, 200);
    EXPECT_EQ(saddle.summonedLevel, 1);
}

TEST_F(SummonTest, APetItemSummonsOnlyALivingPetNotAboveThePlayerAndOneAtATime) {
    struct Case {
        const char* what;
        int32_t health, level;
        bool otherPetOut;
        bool summoned;
    };
    // The player is level 10. A pet of the same level still comes, one of level 11 does not: the
    // limit is the player's level itself.
    const Case cases[] = {
        {"a living level-3 pet", 60, 3, false, true},
        {"a dead pet", 0, 3, false, false},
        {"a pet above the level-10 player", 60, 11, false, false},
        {"a pet at the player's level", 60, 10, false, true},
        {"another pet already out", 60, 3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& p = SpawnPlayer({0, 0, 0});
        p.inventory.Set(0, Creature("Whistle", c.health, c.level, 7));
        // A second pet item, needed only in the case where another pet is already out.
        p.inventory.Set(1, Creature("Whistle", 50, 1));
        if (c.otherPetOut) {
            p.CmdUseInventoryItem(1);
            ASSERT_NE(PetOf(p), nullptr);
            // Waits out the cooldown of the first summon, so that the refusal below is due to the
            // pet that is out and not to the time.
            h.StepFor(1.1);
        }
        // Either no object or the id of the other pet. A refused summon must leave exactly this
        // value in place.
        const ObjectId before = p._activePet.get();
        p.CmdUseInventoryItem(0);
        h.Step();
        Pet* pet = PetOf(p);
        if (c.summoned) {
            ASSERT_NE(pet, nullptr);
            EXPECT_EQ(pet->level.get(), c.level);
            EXPECT_EQ(pet->health(), c.health);
            // 7 is an otherwise unused number, so finding it on the pet shows that it was taken
            // from the slot.
            EXPECT_EQ(pet->experience(), 7);
            EXPECT_EQ(pet->owner(), &p);
            // The slot keeps the id of its creature; this ties the pet to the item that its state
            // goes back to.
            EXPECT_EQ(p.inventory[0].item.summoned, pet->id());
            // Summoning does not use up the item, as it is needed for the write-back.
            EXPECT_EQ(p.inventory[0].amount, 1);
        } else {
            EXPECT_EQ(p._activePet.get(), before);
            EXPECT_EQ(p.inventory[0].item.summoned, kNoObject);
        }
        // Owner and leftovers are cleared away before the next case spawns its own player.
        h.world.objects().Destroy(p.id());
        h.Step(2);
    }
}

TEST_F(SummonTest, UnsummonWritesHealthLevelAndExperienceBackButNotWhileThePetCasts) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Whistle", 60, 3, 40));
    p.CmdUseInventoryItem(0);
    Pet* pet = PetOf(p);
    ASSERT_NE(pet, nullptr);
    // Health and experience now differ from the 60 and 40 in the slot, so the checks at the end
    // can tell a write-back from the old values.
    pet->SetHealth(45);
    pet->SetExperience(70);
    // The state is set directly, which spares the test a real skill for the pet.
    pet->_state = states::kCasting;
    p.CmdPetUnsummon();
    h.Step();
    ASSERT_EQ(PetOf(p), pet) << "a casting pet stays";
    pet->_state = states::kIdle;
    // Now the pet is idle and only the owner casts, so the two reasons to refuse are tried apart
    // from each other.
    p._state = states::kCasting;
    p.CmdPetUnsummon();
    ASSERT_EQ(PetOf(p), pet) << "an owner who casts keeps the pet";
    p._state = states::kIdle;
    p.CmdPetUnsummon();
    h.Step();
    EXPECT_EQ(p.activePet(), nullptr);
    const Item& item = p.inventory[0].item;
    EXPECT_EQ(item.summonedHealth, 45);
    EXPECT_EQ(item.summonedLevel, 3);
    EXPECT_EQ(item.summonedExperience, 70);
    EXPECT_EQ(p.inventory[0].amount, 1);
}

TEST_F(SummonTest, APetNeverOutgrowsItsOwnerAndKeepsAtMostTheLevelsMaximum) {
    struct Case {
        const char* what;
        int32_t ownerLevel, petLevel;
        int64_t gained;
        int32_t levelAfter;
        int64_t experienceAfter;
    };
    // A level takes 100 experience. A level-3 pet given 250 pays 100 for level 4 and 100 for level
    // 5 and keeps 50. With an owner of level 4 it stops after the first 100, and the remaining 150
    // is cut to that level's maximum of 100.
    const Case cases[] = {
        {"a level-5 pet of a level-5 owner", 5, 5, 1000, 5, 100},
        {"two levels and a half", 5, 3, 250, 5, 50},
        {"stopped at the owner's level", 4, 3, 250, 4, 100},
        {"below a level", 10, 3, 99, 3, 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& p = SpawnPlayer();
        // Set before the summon, because the pet's level is checked against its owner's when the
        // item is used.
        p.level.Assign(c.ownerLevel);
        p.inventory.Set(0, Creature("Whistle", 60, c.petLevel));
        p.CmdUseInventoryItem(0);
        Pet* pet = PetOf(p);
        ASSERT_NE(pet, nullptr);
        pet->SetExperience(c.gained);
        EXPECT_EQ(pet->level.get(), c.levelAfter);
        EXPECT_EQ(pet->experience(), c.experienceAfter);
        // The pet is still out here, so the level must reach the slot at once and not only when
        // the pet is called back.
        EXPECT_EQ(p.inventory[0].item.summonedLevel, c.levelAfter) << "every level gained is written back";
        h.world.objects().Destroy(p.id());
        h.Step(2);
    }
}

TEST_F(SummonTest, ADeathCostsAUnitAtEveryWriteBackWhenTheItemSaysSo) {
    struct Case {
        int32_t amount;
        int32_t afterDeath, afterRemoval;
    };
    // A death is followed by two write-backs, one when the pet dies and one when its body is
    // removed, and each takes a unit. Of 2 units 1 is left after the death and 0 after the
    // removal; a single unit is gone at the first, and the second finds nothing to take.
    for (const Case& c : {Case{1, 0, 0}, Case{2, 1, 0}}) {
        SCOPED_TRACE(c.amount);
        Player& p = SpawnPlayer();
        p.inventory.Set(0, Creature("Charm", 60, 1, 0, c.amount));
        p.CmdUseInventoryItem(0);
        Pet* pet = PetOf(p);
        ASSERT_NE(pet, nullptr);
        pet->SetHealth(0);
        // The step lets the pet notice that its health is zero, enter the dead state and write
        // back.
        h.Step();
        EXPECT_EQ(pet->state(), states::kDead);
        EXPECT_EQ(p.inventory[0].amount, c.afterDeath);
        // With the last unit gone the slot is empty, and its item data means nothing any more.
        if (c.afterDeath > 0) {
            EXPECT_EQ(p.inventory[0].item.summonedHealth, 0);
        }
        // 1.8 and then 0.4 more seconds put one check on each side of the two-second mark.
        h.StepFor(1.8);
        EXPECT_NE(p.activePet(), nullptr) << "a dead pet stays two seconds";
        h.StepFor(0.4);
        EXPECT_EQ(p.activePet(), nullptr);
        EXPECT_EQ(p.inventory[0].amount, c.afterRemoval);
        h.world.objects().Destroy(p.id());
        h.Step(2);
    }
}

TEST_F(SummonTest, APetWalksBackFrom26UnitsAndIsPlacedBesideItsOwnerFrom31) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Whistle", 60, 1));
    p.CmdUseInventoryItem(0);
    Pet* pet = PetOf(p);
    ASSERT_NE(pet, nullptr);
    h.Step();
    EXPECT_EQ(pet->state(), states::kIdle);
    // Measured from the destination, the pet's place beside its owner, because that is the
    // distance that decides between walking and placing.
    pet->Warp(pet->Destination() + Vector3{26, 0, 0});
    h.Step();
    EXPECT_EQ(pet->state(), states::kMoving);
    // After one step a walking pet has covered only a little of the 26 units, while a placed one
    // would be at distance zero.
    EXPECT_GT(Distance(pet->Destination(), pet->position()), 25.0f) << "walking, not placed";
    // The warp ends the walk (a frame back to idle), and the idle pet is placed at once.
    pet->Warp(pet->Destination() + Vector3{31, 0, 0});
    h.Step(2);
    EXPECT_LT(Distance(pet->Destination(), pet->position()), 1.0f);
}

TEST_F(SummonTest, APetFightsWhatItsOwnerHitsOrWhoAttacksItsOwnerAsSwitched) {
    struct Case {
        const char* what;
        bool autoAttack, defendOwner, ownerHits;
        bool targets;
    };
    // In both cases without a target the other switch is on, so these also show that neither
    // switch does the work of the other.
    const Case cases[] = {
        {"auto attack, the owner hits", true, false, true, true},
        {"no auto attack, the owner hits", false, true, true, false},
        {"defending, the owner is hit", false, true, false, true},
        {"not defending, the owner is hit", true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player& p = SpawnPlayer();
        p.inventory.Set(0, Creature("Whistle", 60, 1));
        p.CmdUseInventoryItem(0);
        Pet* pet = PetOf(p);
        ASSERT_NE(pet, nullptr);
        // The switches are set once the pet is out, since they are commands to the active pet.
        p.CmdPetSetAutoAttack(c.autoAttack);
        p.CmdPetSetDefendOwner(c.defendOwner);
        Monster& wolf = SpawnWolf({3, 0, 3});
        if (c.ownerHits) p.DealDamageAt(wolf, 1);
        else wolf.DealDamageAt(p, 1);
        // Checked without a step in between: the pet has to pick its target while the damage is
        // being dealt.
        EXPECT_EQ(pet->target() == &wolf, c.targets);
        h.world.objects().Destroy(wolf.id());
        h.world.objects().Destroy(p.id());
        h.Step(2);
    }
}

TEST_F(SummonTest, APetsKillingBlowRewardsItsOwnerAndItself) {
    Player& p = SpawnPlayer();
    // A pet at level 10 is the highest this player may summon, and the wolf is raised to the same
    // level below.
    p.inventory.Set(0, Creature("Whistle", 60, 10));
    p.CmdUseInventoryItem(0);
    Pet* pet = PetOf(p);
    ASSERT_NE(pet, nullptr);
    Monster& wolf = SpawnWolf({3, 0, 3});
    wolf.level.Assign(10);
    const int64_t ownerBefore = p.experience();
    // Far more than the wolf has, so this one blow kills it, and its health ends at 0 and not
    // below.
    pet->DealDamageAt(wolf, 100000);
    EXPECT_EQ(wolf.health(), 0);
    // Only a gain is asked of the owner. The pet's share is exact: it started at 0 and gets the
    // wolf's 40.
    EXPECT_GT(p.experience(), ownerBefore);
    EXPECT_EQ(pet->experience(), 40);
}

TEST_F(SummonTest, AMountItemRidesDismountsItsOwnAndRefusesASecondMount) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Saddle", 150, 1));
    p.inventory.Set(1, Creature("Bridle", 200, 1));
    p.CmdUseInventoryItem(0);
    Mount* mount = MountOf(p);
    ASSERT_NE(mount, nullptr);
    EXPECT_EQ(mount->health(), 150);
    EXPECT_TRUE(p.IsMounted());
    // Once the cooldown is over, the mount that is out is the only thing left to refuse the
    // Bridle.
    h.StepFor(1.1);
    const auto& bridle = dynamic_cast<const MountItem&>(ItemNamed("Bridle"));
    // CanUse is asked directly, so the answer comes without trying to ride and without changing
    // the bag.
    EXPECT_FALSE(bridle.CanUse(p, 1)) << "another mount is out";
    mount->SetHealth(120);
    // Using the item of the mount that is out gets the rider off instead of calling another one.
    p.CmdUseInventoryItem(0);
    h.Step();
    EXPECT_EQ(p.activeMount(), nullptr);
    EXPECT_EQ(p.inventory[0].item.summonedHealth, 120);
    // Either the id was cleared or it finds no object any more; both mean that the mount is gone.
    EXPECT_EQ(p.inventory[0].item.summoned == kNoObject || !h.world.objects().Find(p.inventory[0].item.summoned), true);
}

// The rider sits where the mount's template puts the seat, turned with the mount as it follows its rider.
TEST_F(SummonTest, TheSeatIsOnTheMountTurnedWithIt) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Saddle", 150, 1));
    p.CmdUseInventoryItem(0);
    Mount* mount = MountOf(p);
    ASSERT_NE(mount, nullptr);
    // A quarter turn about the y axis takes forward from +z to +x. The seat lies 0.5 ahead and 1.5
    // up, so after the turn the 0.5 appears in x and z stays the mount's own.
    p.transform().SetRotation(Quaternion::Euler(0, 90, 0));  // facing +x
    // The mount takes over its rider's rotation in the step, so the seat must be read after it.
    h.Step();
    const Vector3 at = mount->position();
    const Vector3 seat = mount->SeatPosition();
    EXPECT_NEAR(seat.x, at.x + 0.5f, 1e-4f) << "the seat's half metre forward points along +x";
    EXPECT_NEAR(seat.y, at.y + 1.5f, 1e-4f);
    EXPECT_NEAR(seat.z, at.z, 1e-4f);
    EXPECT_EQ(p.seatOffsetY, -1.0f) << "the character template's default";
}

TEST_F(SummonTest, AMountDiesWithItsRiderAndIsGoneTwoSecondsLater) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Saddle", 150, 1));
    p.CmdUseInventoryItem(0);
    Mount* mount = MountOf(p);
    ASSERT_NE(mount, nullptr);
    h.Step();
    p.SetHealth(0);
    h.Step();
    // The rider's death sets the mount's health to zero as well; nothing in this test harms the
    // mount itself.
    EXPECT_EQ(mount->health(), 0);
    EXPECT_EQ(mount->state(), states::kDead);
    EXPECT_EQ(p.inventory[0].item.summonedHealth, 0);
    h.StepFor(2.1);
    EXPECT_EQ(p.activeMount(), nullptr);
    // Read again after the removal: the mount's last write-back must not bring any health back.
    EXPECT_EQ(p.inventory[0].item.summonedHealth, 0);
}

TEST_F(SummonTest, APetRevivedAtTheNpcIsSummonedAgainWithItsLevel) {
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Whistle", 60, 4, 30));
    p.CmdUseInventoryItem(0);
    Pet* pet = PetOf(p);
    ASSERT_NE(pet, nullptr);
    pet->SetHealth(0);
    // Long enough for the two seconds that a dead pet stays, so the refusal below cannot come from
    // a pet still being out.
    h.StepFor(2.2);
    ASSERT_EQ(p.activePet(), nullptr);
    ASSERT_EQ(p.inventory[0].item.summonedHealth, 0);
    p.CmdUseInventoryItem(0);
    h.Step();
    EXPECT_EQ(p.activePet(), nullptr) << "a dead pet is not summoned";

    auto keeper = std::make_unique<Npc>();
    keeper->SetName("Keeper");
    keeper->_healthMax = {300, 0};
    // The test sets the keeper's health itself; above zero, it counts as living and can serve the
    // player.
    keeper->_health.Assign(1);
    Npc& npc = static_cast<Npc&>(h.world.Spawn(std::move(keeper), {1.5f, 0, 0}));
    h.Step();
    // The revive command names only the bag slot. The townsman who does it is the player's target,
    // who stands 1.5 units away.
    p.SetTarget(&npc);
    p.SetGold(50);
    p.CmdNpcReviveSummonable(0);
    EXPECT_EQ(p.inventory[0].item.summonedHealth, 100);
    // Reviving this pet costs 10, taken from the 50 given above. The pet returns to its full 100,
    // not to the 60 it was first called with.
    EXPECT_EQ(p.gold(), 40);
    p.CmdUseInventoryItem(0);
    h.Step();
    // Fetched again, because the second summon makes a new object and the old pointer leads to one
    // that is gone.
    pet = PetOf(p);
    ASSERT_NE(pet, nullptr);
    EXPECT_EQ(pet->health(), 100);
    EXPECT_EQ(pet->level.get(), 4);
    EXPECT_EQ(pet->experience(), 30);
    EXPECT_EQ(pet->state(), states::kIdle);
}

// Globals, because the counting hooks stay registered after the test and must not refer to
// anything that ends with it. For the same reason the counts go on rising in later tests and are
// set to zero just before use.
int petBegins = 0, petRemovals = 0, mountBegins = 0, mountRemovals = 0;

// Leaving the world: the state goes into the items before the owner's object is gone, a dead creature of a
// `removeItemIfDied` item pays one unit for the removal and none more, and the creatures' begin and
// removal hook lists run.
TEST_F(SummonTest, StoreAndDismissWritesOnceBeforeTheOwnerLeavesAndRunsTheHooks) {
    Hooks().Register<Pet>(Pet::kClassName, "OnBegin_", "OnBegin_TestCount", [](Pet&) { ++petBegins; });
    Hooks().Register<Pet>(Pet::kClassName, "OnRemoved_", "OnRemoved_TestCount", [](Pet&) { ++petRemovals; });
    Hooks().Register<Mount>(Mount::kClassName, "OnBegin_", "OnBegin_TestCount", [](Mount&) { ++mountBegins; });
    Hooks().Register<Mount>(Mount::kClassName, "OnRemoved_", "OnRemoved_TestCount",
                            [](Mount&) { ++mountRemovals; });
    petBegins = petRemovals = mountBegins = mountRemovals = 0;
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Whistle", 60, 2, 5));
    p.inventory.Set(1, Creature("Saddle", 150, 1));
    p.inventory.Set(2, Creature("Charm", 60, 1, 0, 2));
    p.CmdUseInventoryItem(0);
    // Pet and mount items share the summoning cooldown, so the mount has to wait for it.
    h.StepFor(1.1);
    p.CmdUseInventoryItem(1);
    h.Step();
    EXPECT_EQ(petBegins, 1);
    EXPECT_EQ(mountBegins, 1);
    PetOf(p)->SetHealth(44);
    PetOf(p)->SetExperience(19);
    MountOf(p)->SetHealth(130);

    // This comes before Destroy, since the creatures' state can only be written while the owner
    // and its bag are still there.
    p.StoreAndDismissSummoned();
    h.world.objects().Destroy(p.id());  // the owner leaves in the same frame
    // The bag may still be read after Destroy, because the object itself lasts until the next
    // step.
    EXPECT_EQ(p.inventory[0].item.summonedHealth, 44) << "written before the save that follows";
    EXPECT_EQ(p.inventory[0].item.summonedExperience, 19);
    EXPECT_EQ(p.inventory[1].item.summonedHealth, 130);
    h.Step();
    EXPECT_EQ(petRemovals, 1);
    EXPECT_EQ(mountRemovals, 1);

    Player& q = SpawnPlayer();
    // Three units allow one for the death and one for the removal, with one left over to show that
    // the step afterwards takes no third.
    q.inventory.Set(0, Creature("Charm", 60, 1, 0, 3));
    q.CmdUseInventoryItem(0);
    PetOf(q)->SetHealth(0);
    h.Step();
    ASSERT_EQ(q.inventory[0].amount, 2) << "the death";
    q.StoreAndDismissSummoned();
    EXPECT_EQ(q.inventory[0].amount, 1) << "the removal";
    h.Step();
    EXPECT_EQ(q.activePet(), nullptr);
    EXPECT_EQ(q.inventory[0].amount, 1) << "and nothing more";
}

// The registry lives for the whole program, so the recorders write only while a test listens.
std::vector<std::string> summonHooks;
// Off by default, so that creatures summoned in other tests leave the list alone.
bool recordingSummonHooks = false;

void RegisterSummonRecorders() {
    HookRegistry& hooks = Hooks();
    // Makes one hook for each line of text. The pointer is copied into the hook and points to a
    // string literal, which lives as long as the program.
    const auto pet = [](const char* line) {
        return [line](Pet&) {
            if (recordingSummonHooks) summonHooks.push_back(line);
        };
    };
    const auto mount = [](const char* line) {
        return [line](Mount&) {
            if (recordingSummonHooks) summonHooks.push_back(line);
        };
    };
    hooks.Register<Pet>(Pet::kClassName, "OnBegin_", "OnBegin_TestRecorder", pet("Pet.OnBegin_"));
    hooks.Register<Pet>(Pet::kClassName, "OnRemoved_", "OnRemoved_TestRecorder", pet("Pet.OnRemoved_"));
    hooks.Register<Mount>(Mount::kClassName, "OnBegin_", "OnBegin_TestRecorder", mount("Mount.OnBegin_"));
    hooks.Register<Mount>(Mount::kClassName, "OnRemoved_", "OnRemoved_TestRecorder", mount("Mount.OnRemoved_"));
}

TEST_F(SummonTest, APetAndAMountRunTheirHooksWhenTheyBeginAndWhenTheyAreRemoved) {
    // The recorders are added before the first summon, or its begin hook would go unrecorded.
    RegisterSummonRecorders();
    summonHooks.clear();
    recordingSummonHooks = true;
    Player& p = SpawnPlayer();
    p.inventory.Set(0, Creature("Whistle", 100, 1));
    p.inventory.Set(1, Creature("Saddle", 200, 1));

    p.CmdUseInventoryItem(0);
    ASSERT_NE(PetOf(p), nullptr);
    h.Step();
    // Comparing the whole list also catches a hook that runs twice or a removal that comes too
    // early.
    EXPECT_EQ(summonHooks, std::vector<std::string>{"Pet.OnBegin_"});
    p.CmdPetUnsummon();
    h.Step();
    ASSERT_EQ(p.activePet(), nullptr);
    EXPECT_EQ(summonHooks, (std::vector<std::string>{"Pet.OnBegin_", "Pet.OnRemoved_"}));

    h.StepFor(1.1);  // past the summoning cooldown
    summonHooks.clear();
    p.CmdUseInventoryItem(1);
    ASSERT_NE(MountOf(p), nullptr);
    // The wait shows that the begin hook does not run again while the mount is out, and it takes
    // the player past the cooldown before the item is used a second time.
    h.StepFor(1.1);
    EXPECT_EQ(summonHooks, std::vector<std::string>{"Mount.OnBegin_"});
    p.CmdUseInventoryItem(1);
    h.Step();
    ASSERT_EQ(p.activeMount(), nullptr);
    EXPECT_EQ(summonHooks, (std::vector<std::string>{"Mount.OnBegin_", "Mount.OnRemoved_"}));
    recordingSummonHooks = false;
}

}  // namespace
}  // namespace dm
