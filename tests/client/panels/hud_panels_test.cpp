// The HUD pieces read the local player every frame: bar texts and formats, the cast bar's visibility
// and progress, buff entries, the target and the latency colours.
#include <gtest/gtest.h>

#include "client/panels/ui_buffs.h"
#include "client/panels/ui_cast_bar.h"
#include "client/panels/ui_experience_bar.h"
#include "client/panels/ui_health_mana.h"
#include "client/panels/ui_latency.h"
#include "client/panels/ui_portrait.h"
#include "client/panels/ui_respawn.h"
#include "client/panels/ui_target.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Builds single HUD panels on the fixture's ui, puts the local player into a chosen state, calls
// Update with a HudFrame and reads the widgets back. Player fields and the clock are mostly set
// directly, without stepping the world, so a state holds exactly as written until it is checked. A
// panel keeps nothing in step by itself: a change to the player shows only after another Update
// with a frame.
class HudTest : public test::PanelTest {};

TEST_F(HudTest, HealthAndManaShowValueOverMaximumAndTheirFractions) {
    UIHealthMana panel(ui.Root());
    // Health is partly gone and mana is full, so mixing up the two bars would show in both text
    // and value.
    player->SetHealth(37);
    player->SetMana(player->manaMax());
    panel.Update(Frame());
    EXPECT_EQ(panel.healthBar.text, "37 / " + std::to_string(player->healthMax()));
    EXPECT_FLOAT_EQ(panel.healthBar.value, 37.0f / float(player->healthMax()));
    EXPECT_EQ(panel.manaBar.text, std::to_string(player->manaMax()) + " / " + std::to_string(player->manaMax()));
    EXPECT_FLOAT_EQ(panel.manaBar.value, 1.0f);
}

TEST_F(HudTest, ExperienceTextHasTheLevelAndThePercentWithTwoDecimals) {
    UIExperienceBar bar(ui.Root());
    // The shipped classes need 100 at level 1 and 123 at level 2.
    struct Case {
        int32_t level;
        int64_t experience;
        const char* text;
    };
    // The percent is experience over the amount the level needs, rounded to two decimals: at level
    // 2, 122 / 123 is 99.187 and shows as 99.19.
    const Case cases[] = {
        {1, 0, "Lv.1 (0.00%)"},
        {1, 50, "Lv.1 (50.00%)"},
        {2, 1, "Lv.2 (0.81%)"},     // 0.813...
        {2, 12, "Lv.2 (9.76%)"},    // 9.756...
        {2, 122, "Lv.2 (99.19%)"},  // never "100.00%" before the level is reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Level and experience are set directly, so nothing levels up or awards anything between
        // the cases.
        player->level = c.level;
        player->_experience = c.experience;
        bar.Update(Frame());
        EXPECT_EQ(bar.panel.text, c.text);
        EXPECT_FLOAT_EQ(bar.panel.value, player->ExperiencePercent());
    }
}

TEST_F(HudTest, CastBarShowsOnlyForACastThatAsksForItWithProgressAndOneDecimal) {
    Player& mage = MakePlayer("Mage", "Merlin", {3, 0, 0});
    const int32_t fireball = mage.GetSkillIndexByName("Fireball");      // shows a cast bar
    const int32_t attack = mage.GetSkillIndexByName("MageAttack");      // does not
    ASSERT_GE(fireball, 0);
    ASSERT_GE(attack, 0);
    UICastBar bar(ui.Root());
    LocalPlayer mageLocal(mage, prefs);
    HudFrame frame = Frame();
    // Points the frame at the mage in place of the fixture's player, since the bar reads whichever
    // player the frame carries.
    frame.local = &mageLocal;

    // Puts the mage into the middle of a cast without moving the clock: the cast's end is set to
    // now plus the cast time less the part already elapsed.
    auto cast = [&](int32_t index, const std::string& state, float elapsed) {
        Skill skill = mage.skills[index];
        skill.level = 1;
        skill.castTimeEnd = h.world.Now() + skill.castTime() - elapsed;
        // The skill above is a copy, so it has to be written back for the bar to see the new end
        // time.
        mage.skills.Set(index, skill);
        mage.currentSkill = index;
        mage._state = std::string(state);
        bar.Update(frame);
    };
    cast(attack, states::kCasting, 0);
    EXPECT_FALSE(bar.panel.visible);
    // The right skill in the wrong state: an idle mage shows no bar even with Fireball as the
    // current skill.
    cast(fireball, states::kIdle, 0);
    EXPECT_FALSE(bar.panel.visible);

    // With 0.3 of 1.2 seconds gone, 0.9 s remain and the bar stands at 0.3 / 1.2 = 0.25.
    cast(fireball, states::kCasting, 0.3f);  // Fireball casts 1.2 s
    EXPECT_TRUE(bar.panel.visible);
    EXPECT_EQ(bar.skillName.text, "Fireball");
    EXPECT_EQ(bar.remaining.text, "0.9s");
    EXPECT_NEAR(bar.bar.value, 0.25f, 1e-4f);
    EXPECT_TRUE(bar.panel.VisibleInHierarchy());

    // The state still says casting, but there is no current skill; the bar must hide and not use
    // -1 as an index.
    mage.currentSkill = -1;
    bar.Update(frame);
    EXPECT_FALSE(bar.panel.visible);
}

TEST_F(HudTest, BuffsListOneEntryPerActiveBuffWithItsTimeLeft) {
    UIBuffs panel(ui.Root());
    panel.Update(Frame());
    EXPECT_EQ(panel.buffs.row.ChildCount(), 0u);

    // A cast to a reference throws when the skill is not a buff, so wrong content fails the test
    // right here.
    const auto& battleCry = dynamic_cast<const BuffSkill&>(SkillData("BattleCry"));
    const auto& offender = dynamic_cast<const BuffSkill&>(SkillData("Offender"));
    player->AddOrRefreshBuff(Buff(battleCry, 1, h.world.Now()));
    player->AddOrRefreshBuff(Buff(offender, 1, h.world.Now()));
    const float battleCryTime = player->buffs[0].buffTime();
    // Only the clock moves and the world is not stepped. A quarter of the first buff's time has
    // passed, so its entry must show 0.75 left.
    h.clock.Advance(battleCryTime / 4);
    panel.Update(Frame());
    ASSERT_EQ(panel.buffs.row.ChildCount(), 2u);
    EXPECT_EQ(panel.buffs.Icon(0).icon, "BattleCry");  // the shipped content has no pictures: the name
    EXPECT_EQ(panel.buffs.Icon(0).tooltip, player->buffs[0].ToolTip());
    EXPECT_NEAR(panel.buffs.Time(0).value, 0.75f, 1e-3f);

    // The second buff moves up to index 0, and the entry at that place has to follow it and not
    // keep the removed buff's tooltip.
    player->buffs.RemoveAt(0);
    panel.Update(Frame());
    ASSERT_EQ(panel.buffs.row.ChildCount(), 1u);
    EXPECT_EQ(panel.buffs.Icon(0).tooltip, player->buffs[0].ToolTip());
}

TEST_F(HudTest, TargetShowsTheNextTargetFirstAndNeverThePlayerItself) {
    UITarget panel(ui.Root());
    Monster& near = Wolf({2, 0, 0});
    near.SetName("Near wolf");
    Monster& next = Wolf({4, 0, 0});
    next.SetName("Next wolf");
    Player& other = MakePlayer("Archer", "Robin", {0, 0, 3});

    struct Case {
        const char* name;
        Entity* target;
        Entity* nextTarget;
        const char* shown;  // null: hidden
    };
    // The next target, when there is one, hides the current one; the player as its own target
    // counts as no target.
    const Case cases[] = {
        {"no target", nullptr, nullptr, nullptr},
        {"itself", player, nullptr, nullptr},
        {"a monster", &near, nullptr, "Near wolf"},
        {"the next target wins", &near, &next, "Next wolf"},
        {"a player", &other, nullptr, "Robin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are set in every case, because a next target left from the case before would
        // win over this one's target.
        player->SetTarget(c.target);
        player->SetNextTarget(c.nextTarget);
        panel.Update(Frame());
        EXPECT_EQ(panel.panel.visible, c.shown != nullptr);
        if (c.shown) {
            EXPECT_EQ(panel.nameText.text, c.shown);
        }
    }
    near.SetHealth(near.healthMax() / 2);
    player->SetTarget(&near);
    // Without a next target the panel goes back to the wolf whose health was just halved.
    player->SetNextTarget(nullptr);
    panel.Update(Frame());
    EXPECT_FLOAT_EQ(panel.healthBar.value, near.HealthPercent());
}

TEST_F(HudTest, LatencyIsWholeMillisecondsColouredByThresholds) {
    UILatency latency(ui.Root());
    struct Case {
        double seconds;
        const char* text;
        Color color;
        // The defaults mean a link without loss that is not reconnecting, so the plain latency
        // rows can leave both out.
        double loss = 0;
        bool reconnecting = false;
    };
    // The colour goes by the unrounded seconds and each limit belongs to the better side: 0.3 and
    // 0.3001 both read 300ms, but only the first is good; 2.0 is okay and 2.001 is bad. A loss of
    // 0.15 or more turns even a quick link bad, and reconnecting replaces the whole text.
    const Case cases[] = {
        {0.0625, "62ms", latency.goodColor},   // 62.5 rounds to even
        {0.1875, "188ms", latency.goodColor},  // 187.5 rounds to even
        {0.3, "300ms", latency.goodColor},
        {0.3001, "300ms", latency.okayColor},
        {2.0, "2000ms", latency.okayColor},
        {2.001, "2001ms", latency.badColor},
        // A lossy link is a poor one, however quick its round trip: the loss shows from 15 % on.
        {0.05, "50ms", latency.goodColor, 0.149},
        {0.05, "50ms, 15% lost", latency.badColor, 0.15},
        {1.261, "1261ms, 30% lost", latency.badColor, 0.3},
        {0.05, "Reconnecting...", latency.badColor, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        HudFrame frame = Frame(false);  // shown in the lobby too
        frame.latency = c.seconds;
        frame.packetLoss = c.loss;
        frame.reconnecting = c.reconnecting;
        latency.Update(frame);
        EXPECT_EQ(latency.panel.text, c.text);
        EXPECT_EQ(latency.panel.color, c.color);
        EXPECT_TRUE(latency.panel.visible);
    }
}

TEST_F(HudTest, RespawnWindowShowsWhileDeadAndItsButtonAsksToRespawn) {
    UIRespawn respawn(ui.Root());
    respawn.Update(Frame());
    EXPECT_FALSE(respawn.panel.visible);

    // Zero health is enough for the window to count the player as dead; no world step has to run
    // first.
    player->SetHealth(0);
    respawn.Update(Frame());
    ASSERT_TRUE(respawn.panel.visible);
    EXPECT_TRUE(ui.Click("Respawn/RespawnButton"));
    // The click only leaves a request on the player. No step follows that could act on it, so it
    // can still be read here.
    EXPECT_TRUE(player->respawnRequested);
}

TEST_F(HudTest, WithoutALocalPlayerEveryHudPieceHides) {
    UIHealthMana healthMana(ui.Root());
    UIExperienceBar experience(ui.Root());
    UIBuffs buffs(ui.Root());
    UIPortrait portrait(ui.Root());
    UITarget target(ui.Root());
    UICastBar cast(ui.Root());
    UIRespawn respawn(ui.Root());
    // Without a target the target panel would be hidden in both passes and its check would prove
    // nothing.
    player->SetTarget(&Wolf({2, 0, 0}));
    // The pass with a player comes first, so that the second one has to hide panels that are
    // really showing.
    for (bool withPlayer : {true, false}) {
        SCOPED_TRACE(withPlayer);
        const HudFrame frame = Frame(withPlayer);
        healthMana.Update(frame);
        experience.Update(frame);
        buffs.Update(frame);
        portrait.Update(frame);
        target.Update(frame);
        cast.Update(frame);
        respawn.Update(frame);
        EXPECT_EQ(healthMana.panel.visible, withPlayer);
        EXPECT_EQ(experience.panel.visible, withPlayer);
        EXPECT_EQ(buffs.panel.visible, withPlayer);
        EXPECT_EQ(portrait.panel.visible, withPlayer);
        EXPECT_EQ(target.panel.visible, withPlayer);
        // Hidden in both passes, because the player is neither casting nor dead.
        EXPECT_FALSE(cast.panel.visible);
        EXPECT_FALSE(respawn.panel.visible);
    }
    // The icon was set in the first pass; hiding the portrait does not clear it.
    EXPECT_EQ(portrait.panel.icon, "Warrior");
}

}  // namespace
}  // namespace dm
