// Commands with untrusted arguments: what each accepts, and that everything else changes nothing.
#include <gtest/gtest.h>

#include <ostream>

#include <limits>

#include "engine/core/log.h"
#include "player_fixture.h"

namespace dm {
namespace {

using test::PlayerTest;

constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

class PlayerCommandsTest : public PlayerTest {
protected:
    // Skills: 0 Strike (learned, ready), 1 Cleave (unlearned), 2 Fireball (learned, cooling down),
    // 3 an unlearned record of a skill the content no longer has.
    PlayerCommandsTest()
        : ayla(SpawnPlayer("Ayla", {}, [](Player& p) {
              AddSkill(p, "Strike", 1);
              AddSkill(p, "Cleave", 0);
              AddSkill(p, "Fireball", 1);
              Skill removed;
              // The hash stands for a skill the content cannot resolve, which lets tests reach
              // index 3 without a definition behind it.
              removed.hash = 12345;
              removed.level = 0;
              p.skills.Add(removed);
          })) {
        // Records are changed through a copy that is written back with Set, here and in the tests
        // below.
        Skill cooling = ayla.skills[2];
        // The end is a point on the fixture's clock, not a duration. Ten beyond now keeps Fireball
        // cooling down as long as a test does not advance the clock that far.
        cooling.cooldownEnd = h.clock.Now() + 10;
        ayla.skills.Set(2, cooling);
    }

    Player& ayla;
};

// ---- CmdUseSkill ----

struct UseSkillCase {
    const char* name;
    std::string state;
    int32_t index;
    int32_t expected;  // currentSkill afterwards, from -1
    int32_t next = -1;  // nextSkill afterwards: what a cast leaves for after it
};

// GoogleTest finds this by the argument's type and prints the case's name on a failure, where it
// would otherwise dump the bytes of the struct.
void PrintTo(const UseSkillCase& c, std::ostream* os) { *os << c.name; }

class UseSkillTest : public PlayerCommandsTest, public ::testing::WithParamInterface<UseSkillCase> {};

TEST_P(UseSkillTest, RecordsOnlyALearnedReadySkillInAStateThatCasts) {
    const UseSkillCase& c = GetParam();
    // Written directly, so the player is in the wanted state without any frames or events leading
    // there.
    ayla._state = c.state;
    ayla.CmdUseSkill(c.index);
    EXPECT_EQ(ayla.currentSkill.get(), c.expected);
    EXPECT_EQ(ayla.nextSkill, c.next);
}

// Ayla has four records, so index 4 is the first past the end, and the two int32 limits catch
// arithmetic on an unchecked index. While casting, a ready skill leaves currentSkill at -1 and
// goes to nextSkill; one that is unlearned or cooling down is not queued. Stunned, dead, trading
// and crafting players record nothing, even for the ready Strike.
INSTANTIATE_TEST_SUITE_P(
    Cases, UseSkillTest,
    ::testing::Values(
        UseSkillCase{"Idle", states::kIdle, 0, 0}, UseSkillCase{"Moving", states::kMoving, 0, 0},
        UseSkillCase{"Casting", states::kCasting, 0, -1, 0}, UseSkillCase{"CastingCoolingDown", states::kCasting, 2, -1, -1},
        UseSkillCase{"CastingUnlearned", states::kCasting, 1, -1, -1}, UseSkillCase{"Unlearned", states::kIdle, 1, -1},
        UseSkillCase{"CoolingDown", states::kIdle, 2, -1}, UseSkillCase{"NegativeIndex", states::kIdle, -1, -1},
        UseSkillCase{"PastTheEnd", states::kIdle, 4, -1}, UseSkillCase{"LargestIndex", states::kIdle, kIntMax, -1},
        UseSkillCase{"SmallestIndex", states::kIdle, kIntMin, -1}, UseSkillCase{"Stunned", states::kStunned, 0, -1},
        UseSkillCase{"Dead", states::kDead, 0, -1}, UseSkillCase{"Trading", states::kTrading, 0, -1},
        UseSkillCase{"Crafting", states::kCrafting, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- CmdSetTarget ----

enum class Pick { None, UnknownId, Scenery, Wolf };

// The flags describe three outcomes for the current target: the wolf, none, or the bear set
// beforehand.
struct SetTargetCase {
    const char* name;
    std::string state;
    Pick pick;
    bool targetIsWolf;  // else the bear it had before, unless cleared
    bool targetCleared;
    bool nextTargetIsWolf;  // else no next target
};

void PrintTo(const SetTargetCase& c, std::ostream* os) { *os << c.name; }

class SetTargetTest : public PlayerCommandsTest, public ::testing::WithParamInterface<SetTargetCase> {};

TEST_P(SetTargetTest, TargetsWhatTheStateAllows) {
    const SetTargetCase& c = GetParam();
    Monster& bear = SpawnMonster({-2, 0, 0});
    Monster& wolf = SpawnMonster({2, 0, 0});
    WorldObject* rock = h.objects.Add(std::make_unique<WorldObject>("Rock"));
    // Starting with a target makes an ignored command, which leaves the bear, differ from one that
    // clears the target.
    ayla.SetTarget(&bear);
    ayla._state = c.state;
    // Stays like this for Pick::None, so the command receives the id that means no object.
    ObjectId id = kNoObject;
    switch (c.pick) {
        case Pick::None:
            break;
        case Pick::UnknownId:
            id = 987654;
            break;
        case Pick::Scenery:
            // A real object in the world, but a plain WorldObject and not an Entity.
            id = rock->id();
            break;
        case Pick::Wolf:
            id = wolf.id();
            break;
    }
    ayla.CmdSetTarget(id);
    // Cleared is looked at first, so targetIsWolf has no effect in a row that sets both.
    Entity* expectedTarget = c.targetCleared ? nullptr : c.targetIsWolf ? &wolf : &bear;
    EXPECT_EQ(ayla.target(), expectedTarget);
    EXPECT_EQ(ayla.nextTarget(), c.nextTargetIsWolf ? &wolf : nullptr);
}

// An id that finds nothing leaves the bear alone, but the rock's id does find an object, and since
// that is no entity the target becomes null. During a cast the wolf goes to nextTarget, so the
// running cast keeps the target it began with.
INSTANTIATE_TEST_SUITE_P(
    Cases, SetTargetTest,
    ::testing::Values(SetTargetCase{"IdleTargets", states::kIdle, Pick::Wolf, true, false, false},
                      SetTargetCase{"MovingTargets", states::kMoving, Pick::Wolf, true, false, false},
                      SetTargetCase{"StunnedTargets", states::kStunned, Pick::Wolf, true, false, false},
                      SetTargetCase{"CastingKeepsTheCastsTarget", states::kCasting, Pick::Wolf, false, false, true},
                      SetTargetCase{"DeadIgnores", states::kDead, Pick::Wolf, false, false, false},
                      SetTargetCase{"TradingIgnores", states::kTrading, Pick::Wolf, false, false, false},
                      SetTargetCase{"CraftingIgnores", states::kCrafting, Pick::Wolf, false, false, false},
                      SetTargetCase{"NoneIsIgnored", states::kIdle, Pick::None, false, false, false},
                      SetTargetCase{"AnUnknownIdIsIgnored", states::kIdle, Pick::UnknownId, false, false, false},
                      SetTargetCase{"SceneryGivesNoTarget", states::kIdle, Pick::Scenery, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- cancel and respawn only raise their flags ----

TEST_F(PlayerCommandsTest, CancelAndRespawnOnlyRaiseTheirFlags) {
    ayla.CmdCancelAction();
    ayla.CmdRespawn();
    EXPECT_TRUE(ayla.cancelActionRequested);
    EXPECT_TRUE(ayla.respawnRequested);
    // No frame has run since the commands, so the state and health show what the commands do by
    // themselves.
    EXPECT_EQ(ayla.state(), states::kIdle);
    EXPECT_EQ(ayla.health(), 1000);
}

// ---- attribute points ----

TEST_F(PlayerCommandsTest, AttributePointsAreSpentWhileSomeAreLeft) {
    // Setting the level is enough to have points, with no level-up step in between.
    ayla.level = 2;  // four points
    ayla.CmdIncreaseStrength();
    ayla.CmdIncreaseStrength();
    ayla.CmdIncreaseIntelligence();
    ayla.CmdIncreaseIntelligence();
    ayla.CmdIncreaseIntelligence();  // none left
    ayla.CmdIncreaseStrength();
    // Two and two use up the four points. The third intelligence call and the last strength call
    // came too late and changed nothing.
    EXPECT_EQ(ayla.strength.get(), 2);
    EXPECT_EQ(ayla.intelligence.get(), 2);
    EXPECT_EQ(ayla.AttributesSpendable(), 0);
}

TEST_F(PlayerCommandsTest, TheDeadSpendNoPoints) {
    // Level 2 already gives points, so at this level a lack of points cannot be what stops the
    // commands; health 0 is.
    ayla.level = 3;
    ayla.SetHealth(0);
    ayla.CmdIncreaseStrength();
    ayla.CmdIncreaseIntelligence();
    EXPECT_EQ(ayla.strength.get(), 0);
    EXPECT_EQ(ayla.intelligence.get(), 0);
}

// ---- the experience multiplier: only the server's inventory decides ----

struct ExpMultiplierCase {
    const char* name;
    const char* multiplierItem;  // the template's; "" for none
    std::vector<std::pair<const char*, int32_t>> bag;  // item and amount per slot
    // Counts slots and not units: 10 and 2 pebbles in two slots make 2.
    int32_t slotsHolding;
    bool doubles;
};

void PrintTo(const ExpMultiplierCase& c, std::ostream* os) { *os << c.name; }

class ExpMultiplierTest : public PlayerCommandsTest, public ::testing::WithParamInterface<ExpMultiplierCase> {};

TEST_P(ExpMultiplierTest, DoublesOnlyWithTheItemInTheBag) {
    const ExpMultiplierCase& c = GetParam();
    ayla.expMultiplierItem = DefinitionRef<ScriptableItem>(c.multiplierItem);
    // The slots are added as given, including one with amount 0.
    for (const auto& [item, amount] : c.bag) ayla.inventory.Add(ItemSlot(Item(test::ItemNamed(item)), amount));
    EXPECT_EQ(ayla.ExpMultiplierItemSlots(), c.slotsHolding);

    // Has to exist before the command runs in order to catch its log line.
    log::LogCapture log;
    ayla.CmdIncreaseExpMultiplier();
    // The multiplier is 1 until the command succeeds, and the log line must appear in just the
    // cases that raise it.
    EXPECT_EQ(ayla.expMultiplier.get(), c.doubles ? 2 : 1);
    EXPECT_EQ(log.Contains("Exp increased"), c.doubles);
}

// Two slots with the item still give a multiplier of 2, not 4, so the slot count decides whether
// to double and not how often. A slot emptied to 0 counts as not having the item.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExpMultiplierTest,
    ::testing::Values(ExpMultiplierCase{"ItemInTheBag", "Pebble", {{"Helmet", 1}, {"Pebble", 3}}, 1, true},
                      ExpMultiplierCase{"ItemInTwoSlots", "Pebble", {{"Pebble", 10}, {"Pebble", 2}}, 2, true},
                      ExpMultiplierCase{"OtherItemsOnly", "Pebble", {{"Helmet", 1}}, 0, false},
                      ExpMultiplierCase{"EmptyBag", "Pebble", {}, 0, false},
                      ExpMultiplierCase{"OnlyAnEmptiedSlot", "Pebble", {{"Pebble", 0}}, 0, false},
                      ExpMultiplierCase{"TemplateNamesNoItem", "", {{"Pebble", 3}}, 0, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayerCommandsTest, TheExpMultiplierStaysWhenTheItemLeaves) {
    ayla.expMultiplierItem = DefinitionRef<ScriptableItem>("Pebble");
    ayla.inventory.Add(ItemSlot(Item(test::ItemNamed("Pebble")), 1));
    ayla.CmdIncreaseExpMultiplier();
    ayla.inventory.Clear();
    // With the bag now empty, this call must neither take the multiplier back to 1 nor raise it
    // further.
    ayla.CmdIncreaseExpMultiplier();
    EXPECT_EQ(ayla.expMultiplier.get(), 2);
}

// ---- skills: learned, upgradeable ----

TEST_F(PlayerCommandsTest, LearnedSkillsByNameAndLevel) {
    EXPECT_TRUE(ayla.HasLearnedSkill("Strike"));
    // Strike is learned at level 1, so asking for level 2 fails.
    EXPECT_FALSE(ayla.HasLearnedSkillWithLevel("Strike", 2));
    EXPECT_FALSE(ayla.HasLearnedSkill("Cleave"));     // a record at level 0 is not learned
    EXPECT_FALSE(ayla.HasLearnedSkill("Toughness"));  // no record at all
    // Being on cooldown does not matter here: the question is about the level alone.
    EXPECT_TRUE(ayla.HasLearnedSkillWithLevel("Fireball", 0));
}

// Cleave: level n+1 needs player level 2n+2, 100 + 50n skill experience, and Strike at level 2.
struct UpgradeCase {
    const char* name;
    std::string state;
    int32_t index;
    int32_t playerLevel;
    int64_t skillExperience;
    int32_t strikeLevel;
    int32_t cleaveLevel;
    // Speaks of the Cleave record whatever the index, and takes no account of the state. That is
    // why the Stunned and NegativeIndex rows have it true while nothing upgrades.
    bool canUpgrade;  // CanUpgradeSkill of the Cleave record
    bool upgrades;
    // Not read in rows that do not upgrade; those compare with the starting amount.
    int64_t skillExperienceAfter;  // when it upgrades
};

void PrintTo(const UpgradeCase& c, std::ostream* os) { *os << c.name; }

class UpgradeSkillTest : public PlayerCommandsTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeSkillTest, ChecksLevelSkillExperienceAndPredecessor) {
    const UpgradeCase& c = GetParam();
    ayla.level = c.playerLevel;
    ayla.skillExperience = c.skillExperience;
    Skill strike = ayla.skills[0];
    strike.level = c.strikeLevel;
    ayla.skills.Set(0, strike);
    Skill cleave = ayla.skills[1];
    cleave.level = c.cleaveLevel;
    // Two different values, so a time that was reset or swapped with the other would show up.
    cleave.cooldownEnd = 77;
    cleave.castTimeEnd = 66;
    ayla.skills.Set(1, cleave);
    ayla._state = c.state;

    // Asked before the command, because a successful upgrade changes the record it looks at.
    EXPECT_EQ(ayla.CanUpgradeSkill(ayla.skills[1]), c.canUpgrade);
    ayla.CmdUpgradeSkill(c.index);

    if (c.upgrades) {
        EXPECT_EQ(ayla.skills[1].level, c.cleaveLevel + 1);
        EXPECT_EQ(ayla.skillExperience.get(), c.skillExperienceAfter);
    } else {
        EXPECT_EQ(ayla.skills[1].level, c.cleaveLevel);
        // Strike is compared too, so a refused index that still changed the neighbouring record
        // would be noticed.
        EXPECT_EQ(ayla.skills[0].level, c.strikeLevel);
        EXPECT_EQ(ayla.skillExperience.get(), c.skillExperience);
    }
    // Upgrading never touches the times.
    EXPECT_DOUBLE_EQ(ayla.skills[1].cooldownEnd, 77);
    EXPECT_DOUBLE_EQ(ayla.skills[1].castTimeEnd, 66);
}

// Learning from level 0 has n = 0: player level 2 and a price of 100, so 150 leaves 50, 100 leaves
// 0 and 99 is one short. From level 2 to 3 n is 2: player level 6 and 100 + 50 * 2 = 200, so 250
// leaves 50, and player level 5 is refused. The AtMaxLevel row has levels and experience to spare,
// so only the skill's own maximum can stop it. Moving and casting allow an upgrade; stunned, dead
// and trading do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, UpgradeSkillTest,
    ::testing::Values(UpgradeCase{"LearnWithEverythingMet", states::kIdle, 1, 2, 150, 2, 0, true, true, 50},
                      UpgradeCase{"LearnWhileMoving", states::kMoving, 1, 2, 100, 2, 0, true, true, 0},
                      UpgradeCase{"LearnWhileCasting", states::kCasting, 1, 2, 100, 2, 0, true, true, 0},
                      UpgradeCase{"TwoToThreeNeedsTheThirdLevelsPrice", states::kIdle, 1, 6, 250, 2, 2, true, true, 50},
                      UpgradeCase{"TwoToThreeBelowItsLevel", states::kIdle, 1, 5, 250, 2, 2, false, false, 0},
                      UpgradeCase{"PlayerLevelTooLow", states::kIdle, 1, 1, 150, 2, 0, false, false, 0},
                      UpgradeCase{"NotEnoughSkillExperience", states::kIdle, 1, 2, 99, 2, 0, false, false, 0},
                      UpgradeCase{"PredecessorTooLow", states::kIdle, 1, 2, 150, 1, 0, false, false, 0},
                      UpgradeCase{"AtMaxLevel", states::kIdle, 1, 50, 100000, 2, 3, false, false, 0},
                      UpgradeCase{"Stunned", states::kStunned, 1, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"Dead", states::kDead, 1, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"Trading", states::kTrading, 1, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"NegativeIndex", states::kIdle, -1, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"PastTheEnd", states::kIdle, 4, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"SmallestIndex", states::kIdle, kIntMin, 2, 150, 2, 0, true, false, 0},
                      UpgradeCase{"RemovedFromContent", states::kIdle, 3, 2, 150, 2, 0, true, false, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A learned record of a removed skill can be asked for; the frame's checks refuse it without a throw.
TEST_F(PlayerCommandsTest, ARequestedRemovedSkillIsRefusedByTheFrame) {
    Skill removed = ayla.skills[3];
    // Any level above 0 counts as learned, which gets the record past the command's own check.
    removed.level = 2;
    ayla.skills.Set(3, removed);
    Monster& wolf = SpawnMonster({1, 0, 0});
    ayla.CmdSetTarget(wolf.id());
    ayla.CmdUseSkill(3);
    // The command accepts the skill, so the refusal checked below has to come from the frames.
    ASSERT_EQ(ayla.currentSkill.get(), 3);
    EXPECT_NO_THROW(h.Step(3));
    // Back at -1, so the refused request does not stay behind to be tried again each frame.
    EXPECT_EQ(ayla.currentSkill.get(), -1);
    EXPECT_EQ(ayla.state(), states::kIdle);
    // The learned record without a definition must not disturb the health maximum either.
    EXPECT_EQ(ayla.healthMax(), 1000);
}

TEST_F(PlayerCommandsTest, LearningFromZeroCanBeFree) {
    // Strike's first level costs nothing and needs level 1: a fresh character can learn it.
    Skill strike = ayla.skills[0];
    // The fixture starts with Strike learned, so it is put back to unlearned here.
    strike.level = 0;
    ayla.skills.Set(0, strike);
    ayla.CmdUpgradeSkill(0);
    EXPECT_EQ(ayla.skills[0].level, 1);
    // Still 0 after a successful upgrade: a price of 0 is accepted and does not push the
    // experience below zero.
    EXPECT_EQ(ayla.skillExperience.get(), 0);
    ayla.CmdUpgradeSkill(0);  // level 2 needs player level 2 and 100
    // The second call fails, so being free holds for the first level and not for the skill as a
    // whole.
    EXPECT_EQ(ayla.skills[0].level, 1);
}

}  // namespace
}  // namespace dm
