// What a bot counts as gained from its own player's state: a kill only when the reward of the monster
// it fought arrives close to the death (either side of it), experience across a level-up, and gold
// earned without what was spent.
#include <gtest/gtest.h>

#include "app/bot_progress.h"
#include "world/player/player.h"

namespace dm::app {
namespace {

TEST(BotProgress, AKillCountsOnlyWithItsRewardNearTheDeath) {
    struct Case {
        const char* name;
        double rewardAt;  // when skill experience rises; < 0: never
        double deathAt;
        uint32_t kills;
    };
    const Case cases[] = {
        {"reward in the frame after the death", 10.1, 10, 1},
        {"reward just before the death is seen", 9.5, 10, 1},
        {"reward at the window's edge after", 12, 10, 1},
        {"reward 2.5 s after: not this kill's", 12.5, 10, 0},
        {"reward long before: an earlier monster's", 5, 10, 0},
        {"no reward: someone else's kill", -1, 10, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Player me;
        BotProgress progress;
        progress.Watch(me, 0);
        // Frames every 0.1 s from 0 to 20 s; the reward and the death at their times.
        bool rewarded = false, died = false;
        for (int frame = 1; frame <= 200; ++frame) {
            const double now = frame * 0.1;
            if (!rewarded && c.rewardAt >= 0 && now >= c.rewardAt - 1e-9) {
                me.skillExperience = me.skillExperience.get() + 7;
                rewarded = true;
            }
            progress.Watch(me, now);
            if (!died && now >= c.deathAt - 1e-9) {
                progress.FoughtTargetDied(now);
                died = true;
            }
        }
        EXPECT_EQ(progress.kills(), c.kills);
    }
}

TEST(BotProgress, ExperienceCarriesOverALevelUpAndGoldSpentIsNotSubtracted) {
    Player me;
    me.maxLevel = 10;
    BotProgress progress;
    progress.Watch(me, 0);
    const int64_t firstMax = me.experienceMax();
    me.SetExperience(firstMax - 10);  // 0 -> max - 10
    progress.Watch(me, 1);
    me.SetExperience(me.experience() + 25);  // 15 into level 2
    progress.Watch(me, 2);
    ASSERT_EQ(me.level.get(), 2);
    EXPECT_EQ(progress.levelsGained(), 1);
    EXPECT_EQ(progress.experienceGained(), firstMax + 15);

    me._gold = 50;
    progress.Watch(me, 3);
    me._gold = 20;  // spent at a merchant
    progress.Watch(me, 4);
    me._gold = 35;
    progress.Watch(me, 5);
    EXPECT_EQ(progress.goldGained(), 65);
}

}  // namespace
}  // namespace dm::app
