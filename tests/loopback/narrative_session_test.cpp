// The story over loopback ENet: when a player reaches the level of a story text, the server tells that
// player's client alone to show it, on the player's own net id; the other client shows nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "areas/narrative.h"
#include "session_fixture.h"

namespace dm::test {
namespace {

std::unique_ptr<Narrative> StoryAtLevels(std::array<int32_t, Narrative::kTextCount> levels) {
    return std::make_unique<Narrative>(std::array<std::string, Narrative::kTextCount>{"a", "b", "c", "d", "e", "f"},
                                       levels);
}

TEST(NarrativeSession, ReachingATextsLevelShowsItOnThatPlayersClientOnly) {
    RegisterAreaKinds();  // the level-up hook that tells the story
    MonotonicClock netClock;
    Server server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    const std::array<int32_t, Narrative::kTextCount> levels{0, 3, 5, 0, 0, 0};
    server.objects.Add(StoryAtLevels(levels));
    std::vector<std::unique_ptr<Client>> clients;
    std::vector<Client*> all;
    std::vector<Narrative*> shown;
    for (const char* name : {"Ann", "Bob"}) {
        clients.push_back(std::make_unique<Client>(netClock, std::string("acc") + name, "secret12"));
        Client& c = *clients.back();
        all.push_back(&c);
        shown.push_back(c.objects.Add(StoryAtLevels(levels)));
        ASSERT_TRUE(EnterWithNewCharacter(server, c, name, all));
    }
    Player* ann = server.world.onlinePlayers().at("Ann");
    ann->maxLevel = 10;

    // Up to level 4: the text of level 3 is shown.
    ann->SetExperience(ann->experienceMax() + 1);
    while (ann->level.get() < 4) ann->SetExperience(ann->experience() + ann->experienceMax());
    ASSERT_TRUE(Pump(server, all, [&] { return shown[0]->TakeRequest() == std::optional<int32_t>(1); }));
    // Level 5's text follows; a level with no text (6) shows nothing.
    ann->SetExperience(ann->experience() + ann->experienceMax());
    ASSERT_EQ(ann->level.get(), 5);
    ASSERT_TRUE(Pump(server, all, [&] { return shown[0]->TakeRequest() == std::optional<int32_t>(2); }));
    ann->SetExperience(ann->experience() + ann->experienceMax());
    ASSERT_EQ(ann->level.get(), 6);
    int frames = 0;
    Pump(server, all, [&] { return ++frames > 50; });
    EXPECT_EQ(shown[0]->TakeRequest(), std::nullopt);
    EXPECT_EQ(shown[1]->TakeRequest(), std::nullopt) << "Bob was never told any text";
}

TEST(NarrativeLevels, TheTextOfALevelIsTheOneThatNamesItAndZeroNamesNone) {
    const auto story = StoryAtLevels({0, 5, 10, 14, 20, 30});
    const std::pair<int32_t, std::optional<int32_t>> cases[] = {
        {1, std::nullopt}, {0, std::nullopt}, {5, 1}, {10, 2}, {14, 3}, {20, 4}, {30, 5}, {31, std::nullopt}};
    for (const auto& [level, text] : cases) EXPECT_EQ(story->TextForLevel(level), text) << level;
}

}  // namespace
}  // namespace dm::test
