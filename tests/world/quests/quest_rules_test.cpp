// The player's quest rules: acceptance (the active limit, level, predecessors, one of each quest for
// ever), kill counting with its cap, gathering, quest locations and the hand-in with its rewards.
#include <functional>

#include "quests_fixture.h"

namespace dm::test {
namespace {

// Puts a player into a known quest state, lets one thing happen and checks the records, the bag
// and the rewards. Most states are written straight into the quest list by Give, so a test can
// start from a half-done or completed quest without playing up to it. The Can methods are asked
// before the matching action, and both must give the same answer. Tables cover acceptance, kills
// and gathering, with a new player per case; the single tests cover sequences, such as a place
// freed by a hand-in or a volume entered twice.
struct AcceptCase {
    const char* name;
    std::function<void(Player&)> before;
    const char* quest;
    bool canAccept;
};

// Writes records through Give, past the acceptance rules, so it can go beyond the limit of ten.
// The fixture has Filler0 to Filler10, so a count above 11 makes QuestNamed throw.
void GiveFillers(Player& p, int count, bool completed = false) {
    for (int i = 0; i < count; ++i) QuestsTest::Give(p, "Filler" + std::to_string(i), completed);
}

const AcceptCase kAcceptCases[] = {
    {"a fresh player", [](Player&) {}, "Hunt", true},
    {"nine open quests", [](Player& p) { GiveFillers(p, 9); }, "Hunt", true},
    {"ten open quests: the limit", [](Player& p) { GiveFillers(p, 10); }, "Hunt", false},
    {"ten quests, one of them completed",
     [](Player& p) {
         // Ten records but nine open ones: 9 is below the limit of 10, so Hunt still fits.
         GiveFillers(p, 9);
         QuestsTest::Give(p, "Filler9", true);
     },
     "Hunt", true},
    {"eleven completed quests never count", [](Player& p) { GiveFillers(p, 11, true); }, "Hunt", true},
    {"a lower limit of the player",
     [](Player& p) {
         // The limit is read from the player: with it lowered to 2, two open quests already fill
         // it.
         p.activeQuestLimit = 2;
         GiveFillers(p, 2);
     },
     "Hunt", false},
    {"level 5 for a level-20 quest", [](Player&) {}, "Elder", false},
    {"level 20 for a level-20 quest", [](Player& p) { p.level.Assign(20); }, "Elder", true},
    {"already active", [](Player& p) { QuestsTest::Give(p, "Hunt"); }, "Hunt", false},
    {"already completed", [](Player& p) { QuestsTest::Give(p, "Hunt", true); }, "Hunt", false},
    {"predecessor never taken", [](Player&) {}, "Sequel", false},
    {"predecessor active, not completed", [](Player& p) { QuestsTest::Give(p, "Hunt", false, 3); }, "Sequel", false},
    {"predecessor completed", [](Player& p) { QuestsTest::Give(p, "Hunt", true); }, "Sequel", true},
};

TEST_F(QuestsTest, CanAcceptQuestFollowsTheLimitLevelHistoryAndPredecessor) {
    for (const AcceptCase& c : kAcceptCases) {
        SCOPED_TRACE(c.name);
        Player& p = SpawnPlayer();
        c.before(p);
        const ScriptableQuest& quest = QuestNamed(c.quest);
        EXPECT_EQ(p.CanAcceptQuest(quest), c.canAccept);
        // The count before is also the index at which an accepted quest must land.
        const int32_t before = p.quests.Count();
        EXPECT_EQ(p.AcceptQuest(quest), c.canAccept);
        EXPECT_EQ(p.quests.Count(), before + (c.canAccept ? 1 : 0));
        if (c.canAccept) {
            EXPECT_EQ(p.quests[before], Quest(quest)) << "appended with no progress, not completed";
        }
        h.objects.Destroy(p.id());
        h.Step();
    }
}

TEST_F(QuestsTest, CompletingOneOfTenOpenQuestsFreesAPlace) {
    Player& p = SpawnPlayer();
    GiveFillers(p, 10);
    ASSERT_FALSE(p.CanAcceptQuest(QuestNamed("Hunt")));
    Quest done = p.quests[0];
    done.progress = 1;  // the filler's location reached
    p.quests.Set(0, done);
    ASSERT_TRUE(p.CompleteQuest("Filler0"));
    EXPECT_EQ(p.CountIncompleteQuests(), 9);
    EXPECT_TRUE(p.AcceptQuest(QuestNamed("Hunt")));
    EXPECT_FALSE(p.AcceptQuest(QuestNamed("Filler0"))) << "a completed quest is never taken again";
}

struct KillCase {
    const char* name;
    const char* quest;
    std::vector<const char*> kills;
    int32_t progress;
    bool fulfilled;
};

// Hunt's count stops at 3, so five wolves leave it at 3. Pack's cap is 2 + 1 = 3 and wolves alone
// reach it, while Bear, Wolf, Bear ends at 1.
const KillCase kKillCases[] = {
    {"two of three", "Hunt", {"Wolf", "Wolf"}, 2, false},
    {"exactly the amount", "Hunt", {"Wolf", "Wolf", "Wolf"}, 3, true},
    {"extra kills stop at the amount", "Hunt", {"Wolf", "Wolf", "Wolf", "Wolf", "Wolf"}, 3, true},
    {"another kind counts nothing", "Hunt", {"Bear", "Bear"}, 0, false},
    {"multi-kill: the first target up to both amounts", "Pack", {"Wolf", "Wolf", "Wolf", "Wolf"}, 3, true},
    {"multi-kill: the second target is never counted", "Pack", {"Bear", "Wolf", "Bear"}, 1, false},
    {"location quests ignore kills", "Shrine", {"Wolf"}, 0, false},
};

TEST_F(QuestsTest, KillsCountForTheirTargetUpToTheCap) {
    for (const KillCase& c : kKillCases) {
        SCOPED_TRACE(c.name);
        Player& p = SpawnPlayer();
        Give(p, c.quest);
        for (const char* kind : c.kills) Kill(p, kind);
        EXPECT_EQ(Progress(p, c.quest), c.progress);
        EXPECT_EQ(p.CanCompleteQuest(c.quest), c.fulfilled);
        h.objects.Destroy(p.id());
        h.Step();
    }
}

TEST_F(QuestsTest, CompletedQuestsHearNoMoreKills) {
    Player& p = SpawnPlayer();
    // The progress of 1 is below the amount of 3 on purpose: a kill counted by mistake would show
    // as 2, whereas at 3 the cap would hide it.
    Give(p, "Hunt", true, 1);
    Kill(p, "Wolf");
    EXPECT_EQ(Progress(p, "Hunt"), 1);
}

struct GatherCase {
    const char* name;
    std::vector<int32_t> pebbleStacks;  // one slot each
    bool canComplete;
    std::vector<int32_t> amountsAfter;  // the bag after the attempt, Relic slots as -1
};

// The pebbles leave before the relic arrives. From stacks of 3 and 4, the first gives 3 and the
// second 2, which leaves 2 there and slot 0 free for the relic. From a single 10, 5 stay in slot 0
// and the relic goes to slot 1.
const GatherCase kGatherCases[] = {
    {"four of five", {4}, false, {4, 0, 0}},
    {"exactly five in one stack: the relic takes the emptied slot", {5}, true, {-1, 0, 0}},
    {"seven over two stacks: five taken, two left", {3, 4}, true, {-1, 2, 0}},
    {"ten: five taken", {10}, true, {5, -1, 0}},
};

TEST_F(QuestsTest, AGatherQuestTakesExactlyItsAmount) {
    for (const GatherCase& c : kGatherCases) {
        SCOPED_TRACE(c.name);
        Player& p = SpawnPlayer({}, 3);
        for (size_t i = 0; i < c.pebbleStacks.size(); ++i)
            p.inventory.Set(static_cast<int32_t>(i), ItemSlot(ItemCalled("Pebble"), c.pebbleStacks[i]));
        Give(p, "Stones");
        EXPECT_EQ(p.CanCompleteQuest("Stones"), c.canComplete);
        EXPECT_EQ(p.CompleteQuest("Stones"), c.canComplete);
        std::vector<int32_t> amounts;
        // Empty slots are sorted out first, so an item's name is read only where the slot holds
        // something.
        for (const ItemSlot& slot : p.inventory)
            amounts.push_back(slot.amount <= 0 ? 0 : slot.item.name() == "Relic" ? -1 : slot.amount);
        EXPECT_EQ(amounts, c.amountsAfter);
        EXPECT_EQ(p.HasCompletedQuest("Stones"), c.canComplete);
        EXPECT_EQ(p.quests[0].progress, 0) << "gathering keeps no progress";
        h.objects.Destroy(p.id());
        h.Step();
    }
}

TEST_F(QuestsTest, AGatherQuestMadeUnfulfilledByDroppingCannotBeCompleted) {
    Player& p = SpawnPlayer({}, 3);
    p.inventory.Set(0, ItemSlot(ItemCalled("Pebble"), 5));
    Give(p, "Stones");
    ASSERT_TRUE(p.CanCompleteQuest("Stones"));
    // Fulfilment is read from the bag at the moment of asking, so going from 5 pebbles to 4 takes
    // back the earlier yes.
    ASSERT_TRUE(p.InventoryRemove(ItemCalled("Pebble"), 1));
    EXPECT_FALSE(p.CanCompleteQuest("Stones"));
    EXPECT_FALSE(p.CompleteQuest("Stones"));
    EXPECT_EQ(p.gold(), 0);
    EXPECT_EQ(p.inventory[0].amount, 4);
}

TEST_F(QuestsTest, AFullInventoryRefusesAQuestWithARewardItem) {
    // Two slots: the pebbles fill one, a second item the other. The pebbles going would free a slot,
    // but the rule asks before anything moves.
    Player& p = SpawnPlayer({}, 2);
    p.inventory.Set(0, ItemSlot(ItemCalled("Pebble"), 5));
    // A Relic stacks to 1, so the reward can't join this one and needs a slot of its own.
    p.inventory.Set(1, ItemSlot(ItemCalled("Relic"), 1));
    Give(p, "Stones");
    EXPECT_FALSE(p.CanCompleteQuest("Stones"));
    EXPECT_FALSE(p.CompleteQuest("Stones"));
    EXPECT_EQ(p.inventory[0].amount, 5);
    EXPECT_EQ(p.gold(), 0);
    EXPECT_FALSE(p.HasCompletedQuest("Stones"));
    // Emptying slot 1 is the one change before the same hand-in succeeds, which pins the refusals
    // on the missing free slot.
    p.inventory.Set(1, ItemSlot{});
    EXPECT_TRUE(p.CompleteQuest("Stones"));
}

TEST_F(QuestsTest, RewardsGoldExperienceTimesTheMultiplierAndANewItem) {
    Player& p = SpawnPlayer({}, 3);
    // Starting at 7 shows that the reward is added to the purse, 7 + 50 = 57, and does not replace
    // it. With a multiplier of 2 the 40 experience become 80.
    p.SetGold(7);
    p.expMultiplier = 2;
    Give(p, "Hunt", false, 3);
    ASSERT_TRUE(p.CompleteQuest("Hunt"));
    EXPECT_EQ(p.gold(), 57) << "gold is not multiplied";
    EXPECT_EQ(p.experience(), 80);
    EXPECT_TRUE(p.quests[0].completed);
    EXPECT_EQ(p.quests[0].progress, 3);
    EXPECT_FALSE(p.CompleteQuest("Hunt")) << "a completed quest is done for good";
    EXPECT_EQ(p.gold(), 57);

    p.inventory.Set(0, ItemSlot(ItemCalled("Pebble"), 5));
    Give(p, "Stones");
    ASSERT_TRUE(p.CompleteQuest("Stones"));
    const int32_t relic = p.GetInventoryIndexByName("Relic");
    ASSERT_GE(relic, 0);
    const ItemSlot& slot = p.inventory[relic];
    EXPECT_EQ(slot.amount, 1);
    // A rewarded item starts with the full number of holes, no upgrade, and a list of zeros as
    // long as that number.
    EXPECT_EQ(slot.upgradeHoles, kMaxUpgrade);
    EXPECT_EQ(slot.upgrade, 0);
    EXPECT_EQ(slot.upgradeIND, std::vector<int32_t>(kMaxUpgrade, 0));
}

TEST_F(QuestsTest, QuestLocationVolumesFinishLocationQuestsOfTheirName) {
    // The object carries the name and tag, while its collider and pose are filed in physics under
    // its id. The harness takes ownership, so the raw pointer serves here just to read that id.
    auto add = [&](const char* name, const char* tag, Vector3 at) {
        WorldObject* volume = h.objects.Add(std::make_unique<WorldObject>(name, tag));
        h.world.physics().Add(physics::ColliderDesc::Box(volume->id(), {0, 1, 0}, {3, 2, 3}).AsTrigger());
        h.world.physics().SetPose(volume->id(), at);
    };
    add("Shrine", "QuestLocation", {20, 0, 0});
    add("Filler0", "SafeZone", {-20, 0, 0});  // the right name, but no quest location
    add("Filler1", "QuestLocation", {0, 0, 20});
    Player& p = SpawnPlayer();
    Give(p, "Shrine");
    Give(p, "Filler0");
    Give(p, "Hunt");
    EXPECT_EQ(p.quests[0].ToolTip(p), "Shrine Pending");
    p.Warp({20, 0, 0});
    h.Step(2);
    EXPECT_EQ(Progress(p, "Shrine"), 1);
    EXPECT_EQ(p.quests[0].ToolTip(p), "Shrine Done");
    p.Warp({-20, 0, 0});
    h.Step(2);
    EXPECT_EQ(Progress(p, "Filler0"), 0);
    // The player comes back from another volume, so this is a second entry and not a longer stay
    // in the first.
    p.Warp({20, 0, 0});
    h.Step(2);
    p.Warp({0, 0, 20});  // Filler1 is not held: nothing to finish
    h.Step(2);
    EXPECT_EQ(Progress(p, "Shrine"), 1) << "entering again keeps it at 1";
    EXPECT_EQ(Progress(p, "Hunt"), 0);
    EXPECT_EQ(p.quests.Count(), 3);
    EXPECT_TRUE(p.CanCompleteQuest("Shrine"));
}

TEST_F(QuestsTest, ToolTipsFillTheKindTokens) {
    Player& p = SpawnPlayer({}, 3);
    Give(p, "Hunt", false, 2);
    // An unfulfilled quest fills {STATUS} with nothing, hence the trailing space.
    EXPECT_EQ(p.quests[0].ToolTip(p), "Hunt: 2/3 Wolf ");
    Quest hunt = p.quests[0];
    hunt.progress = 3;
    p.quests.Set(0, hunt);
    EXPECT_EQ(p.quests[0].ToolTip(p), "Hunt: 3/3 Wolf <i>Complete!</i>");
    // Ten pebbles are held but five are needed, and the tooltip shows the lesser of the two.
    p.inventory.Set(0, ItemSlot(ItemCalled("Pebble"), 10));
    Give(p, "Stones");
    EXPECT_EQ(p.quests[1].ToolTip(p), "5/5 Pebble for Relic<i>Complete!</i>") << "gathered never shows above the amount";
}

}  // namespace
}  // namespace dm::test
