// What an NPC's offers show one player: the visible list, the marker, the offer index.
#include "quests_fixture.h"

namespace dm::test {
namespace {

// Checks what a list of offers shows a player: which quests are visible, which one marker stands
// for the whole list, and at which index a quest is found. Each table case puts a new player into
// one quest state and asks for the list and marker of a single offer. The second test uses four
// offers at once, where order, duplicates and the rank of the markers come into play.
ScriptableQuestOffer Offer(const char* quest, bool acceptHere, bool completeHere) {
    return {DefinitionRef<ScriptableQuest>(quest), acceptHere, completeHere};
}

// Visible and marker are separate answers: an active quest short of its goal is listed where it
// can be handed in, yet has an empty marker.
struct OfferCase {
    const char* name;
    ScriptableQuestOffer offer;
    std::function<void(Player&)> state;
    bool visible;
    const char* marker;
};

const OfferCase kOfferCases[] = {
    {"accept-here: not yet taken", Offer("Hunt", true, false), [](Player&) {}, true, "!"},
    {"accept-here: active and fulfilled never shows ?", Offer("Hunt", true, false),
     [](Player& p) { QuestsTest::Give(p, "Hunt", false, 3); }, false, ""},
    {"complete-here: not yet taken is not listed", Offer("Hunt", false, true), [](Player&) {}, false, ""},
    {"complete-here: listed while active", Offer("Hunt", false, true),
     [](Player& p) { QuestsTest::Give(p, "Hunt", false, 1); }, true, ""},
    {"complete-here: active and fulfilled", Offer("Hunt", false, true),
     [](Player& p) { QuestsTest::Give(p, "Hunt", false, 3); }, true, "?"},
    {"complete-here: gone once completed", Offer("Hunt", false, true),
     [](Player& p) { QuestsTest::Give(p, "Hunt", true, 3); }, false, ""},
    {"both: fulfilled", Offer("Hunt", true, true), [](Player& p) { QuestsTest::Give(p, "Hunt", false, 3); }, true,
     "?"},
    {"both: predecessor active but not completed", Offer("Sequel", true, true),
     [](Player& p) { QuestsTest::Give(p, "Hunt", false, 1); }, false, ""},
    {"both: predecessor completed", Offer("Sequel", true, true),
     [](Player& p) { QuestsTest::Give(p, "Hunt", true, 3); }, true, "!"},
    {"both: the limit reached", Offer("Hunt", true, true),
     [](Player& p) {
         // Filler0 to Filler9 are ten open quests, which is the limit, so Hunt loses both its
         // place in the list and its marker.
         for (int i = 0; i < 10; ++i) QuestsTest::Give(p, "Filler" + std::to_string(i));
     },
     false, ""},
    {"a quest the content lacks", Offer("Vanished", true, true), [](Player&) {}, false, ""},
};

TEST_F(QuestsTest, OffersShowWhatThePlayerMayAcceptOrHandInHere) {
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        Player& p = SpawnPlayer();
        c.state(p);
        const std::vector<ScriptableQuestOffer> offers = {c.offer};
        EXPECT_EQ(QuestsVisibleFor(offers, p).size(), c.visible ? 1u : 0u);
        EXPECT_EQ(QuestMarker(offers, p), c.marker);
        h.objects.Destroy(p.id());
        h.Step();
    }
}

TEST_F(QuestsTest, CompletingBeatsAcceptingInTheMarkerAndTheListKeepsOfferOrder) {
    Player& p = SpawnPlayer();
    const std::vector<ScriptableQuestOffer> offers = {Offer("Stones", true, true), Offer("Hunt", true, true),
                                                      Offer("Hunt", false, true), Offer("Shrine", true, false)};
    EXPECT_EQ(QuestMarker(offers, p), "!");
    // Stones can still be accepted, so both markers have a reason from here on, and the one for
    // handing in wins.
    Give(p, "Hunt", false, 3);
    EXPECT_EQ(QuestMarker(offers, p), "?");
    std::vector<std::string> names;
    for (const ScriptableQuest* q : QuestsVisibleFor(offers, p)) names.push_back(q->Name());
    // Hunt appears twice, once for offer 1 and once for offer 2: entries are not merged by quest.
    EXPECT_EQ(names, (std::vector<std::string>{"Stones", "Hunt", "Hunt", "Shrine"}));
    EXPECT_EQ(QuestOfferIndex(offers, "Hunt"), 1) << "the first offer of that name";
    EXPECT_EQ(QuestOfferIndex(offers, "Shrine"), 3);
    // Elder exists in the content but is not among these offers, and -1 is an index the accept
    // command refuses.
    EXPECT_EQ(QuestOfferIndex(offers, "Elder"), -1);
}

}  // namespace
}  // namespace dm::test
