// The quest commands at an NPC: the NPC test, the offer index and the offer's flags come before the
// player's rules; a refused command changes nothing.
#include <functional>

#include "quests_fixture.h"
#include "world/npc/npc.h"

namespace dm::test {
namespace {

// Drives the accept and complete commands of a player who targets a quest giver, and checks what
// the giver shows that player. SpawnGiver fixes the order of the offers, which matters because a
// command names an offer by its index. The table test sets the target, lets the case prepare or
// spoil the state, sends one command and compares quests and gold with copies taken just before
// it. The second test takes one player through accepting, killing and handing in, asking the giver
// for its list and marker on the way.
class QuestCommandsTest : public QuestsTest {
protected:
    // Offers: 0 Hunt to accept only, 1 Hunt to complete only, 2 Shrine both ways.
    Npc& SpawnGiver(Vector3 at) {
        auto npc = std::make_unique<Npc>();
        npc->SetName("Elder");
        npc->_healthMax = {100, 0};
        npc->quests = {{DefinitionRef<ScriptableQuest>("Hunt"), true, false},
                       {DefinitionRef<ScriptableQuest>("Hunt"), false, true},
                       {DefinitionRef<ScriptableQuest>("Shrine"), true, true}};
        auto& added = static_cast<Npc&>(h.world.Spawn(std::move(npc), at));
        h.Step();
        return added;
    }
};

// The setup runs after the giver has been targeted, so a case can drop the target or move the
// player away.
struct CommandCase {
    const char* name;
    std::function<void(Player&, Npc&)> before;
    bool complete;  // else accept
    int32_t offer;
    bool changes;
};

// Offers 0 and 1 both name Hunt, so a refusal at the wrong one shows that the offer's own flag
// decides. Index 3 is the first one past the giver's three offers.
const CommandCase kCommandCases[] = {
    {"accept at an accept-only offer", [](Player&, Npc&) {}, false, 0, true},
    {"accept at a complete-only offer", [](Player&, Npc&) {}, false, 1, false},
    {"accept an offer index of -1", [](Player&, Npc&) {}, false, -1, false},
    {"accept an offer index past the end", [](Player&, Npc&) {}, false, 3, false},
    {"accept without a target", [](Player& p, Npc&) { p.SetTarget(nullptr); }, false, 0, false},
    {"accept out of reach", [](Player& p, Npc&) { p.Warp({20, 0, 0}); }, false, 0, false},
    {"accept while moving", [](Player& p, Npc&) { p._state.Assign(states::kMoving); }, false, 0, false},
    {"accept at a dead NPC", [](Player&, Npc& npc) { npc.SetHealth(0); }, false, 0, false},
    {"accept a quest the limit forbids",
     [](Player& p, Npc&) {
         for (int i = 0; i < 10; ++i) QuestsTest::Give(p, "Filler" + std::to_string(i));
     },
     false, 0, false},
    {"complete at a complete-only offer", [](Player& p, Npc&) { QuestsTest::Give(p, "Hunt", false, 3); }, true, 1,
     true},
    {"complete at an accept-only offer", [](Player& p, Npc&) { QuestsTest::Give(p, "Hunt", false, 3); }, true, 0,
     false},
    {"complete an unfulfilled quest", [](Player& p, Npc&) { QuestsTest::Give(p, "Hunt", false, 2); }, true, 1, false},
    {"complete a quest never taken", [](Player&, Npc&) {}, true, 2, false},
    {"complete out of reach",
     [](Player& p, Npc&) {
         // Three wolves of three make Hunt ready to hand in, so the distance is what is left to
         // refuse it.
         QuestsTest::Give(p, "Hunt", false, 3);
         p.Warp({20, 0, 0});
     },
     true, 1, false},
};

TEST_F(QuestCommandsTest, CommandsPassTheNpcTestAndTheOfferBeforeTheRules) {
    for (const CommandCase& c : kCommandCases) {
        SCOPED_TRACE(c.name);
        Player& p = SpawnPlayer({0, 0, 0});
        Npc& npc = SpawnGiver({2, 0, 0});
        p.SetTarget(&npc);
        c.before(p, npc);
        // Copied after the setup, so quests given there don't count as a change.
        const std::vector<Quest> before(p.quests.begin(), p.quests.end());
        const int64_t gold = p.gold();
        if (c.complete)
            p.CmdCompleteQuest(c.offer);
        else
            p.CmdAcceptQuest(c.offer);
        const std::vector<Quest> after(p.quests.begin(), p.quests.end());
        // Whole records are compared because a hand-in keeps the entry and alters it; the count
        // alone would miss that.
        EXPECT_EQ(after != before, c.changes);
        if (c.changes && c.complete) {
            EXPECT_TRUE(p.HasCompletedQuest("Hunt"));
            EXPECT_EQ(p.gold(), gold + 50);
        }
        if (c.changes && !c.complete) {
            EXPECT_TRUE(p.HasActiveQuest("Hunt"));
        }
        if (!c.changes) {
            EXPECT_EQ(p.gold(), gold);
        }
        h.objects.Destroy(p.id());
        h.objects.Destroy(npc.id());
        h.Step();
    }
}

TEST_F(QuestCommandsTest, TheNpcsMarkerAndListFollowThePlayer) {
    Player& p = SpawnPlayer({0, 0, 0});
    Npc& npc = SpawnGiver({2, 0, 0});
    EXPECT_TRUE(npc.CanPlayerAcceptAnyQuestHere(p));
    EXPECT_FALSE(npc.CanPlayerCompleteAnyQuestHere(p));
    EXPECT_EQ(npc.QuestsVisibleFor(p).size(), 2u);  // Hunt to accept, Shrine
    p.SetTarget(&npc);
    // Accepting offer 0 hides it and brings up offer 1, so the list keeps its length but not its
    // entries.
    p.CmdAcceptQuest(0);
    p.CmdAcceptQuest(2);
    EXPECT_EQ(npc.QuestsVisibleFor(p).size(), 2u) << "both active: the complete offers of Hunt and Shrine";
    EXPECT_FALSE(npc.CanPlayerAcceptAnyQuestHere(p));
    for (int i = 0; i < 3; ++i) Kill(p, "Wolf");
    // The hand-in needs the giver as target, so it is set again after the fights.
    p.SetTarget(&npc);
    EXPECT_TRUE(npc.CanPlayerCompleteAnyQuestHere(p));
    EXPECT_EQ(QuestMarker(npc.quests, p), "?");
    p.CmdCompleteQuest(1);
    EXPECT_TRUE(p.HasCompletedQuest("Hunt"));
    EXPECT_EQ(QuestMarker(npc.quests, p), "") << "Shrine is held but not reached";
}

}  // namespace
}  // namespace dm::test
