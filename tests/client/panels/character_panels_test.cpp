// The skills and character panels: what each row and value shows, when their buttons may be used, and
// what a click sends.
#include <gtest/gtest.h>

#include "client/panels/ui_character_info.h"
#include "client/panels/ui_skills.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Drives two panels against a real player inside the panel fixture: a test changes the player,
// runs one frame so the panel copies that state into its widgets, then reads texts, flags and
// slots or clicks. Clicks go through the ui and are checked on the player, so both directions are
// covered. Widgets show a change only after the next Frame(), which is why the tests call it
// between a change and a check.
class SkillsPanelTest : public test::PanelTest {
protected:
    SkillsPanelTest() : skills(ui.Root()) { skills.panel.Show(); }
    // Hides the base class's Frame() and passes its result to the panel. The panel is updated
    // before the ui, so the ui step works on widgets that already hold the new state.
    void Frame() {
        skills.Update(PanelTest::Frame());
        ui.Update(0.02);
    }
    // The cast would turn a negative index into a huge one, so the name must be a skill the player
    // has.
    size_t Row(const std::string& name) { return size_t(player->GetSkillIndexByName(name)); }

    // Being a member of the derived class, it is built after the fixture's ui, whose root it
    // takes, and destroyed before it.
    UISkills skills;
};

TEST_F(SkillsPanelTest, RowsShowLearnedSkillsUsableAndUnlearnedOnesWithRequirements) {
    Frame();
    ASSERT_EQ(skills.rows.ChildCount(), size_t(player->skills.Count()));
    struct Case {
        const char* skill;
        bool icon, usable, draggable;
    };
    const Case cases[] = {
        {"WarriorAttack", true, true, true},
        {"ShieldBash", false, false, false},  // not learned
        {"IronSkin", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        const ui::Slot& slot = skills.SkillSlot(Row(c.skill));
        const Skill& skill = player->skills[int32_t(Row(c.skill))];
        EXPECT_EQ(!slot.icon.empty(), c.icon);
        EXPECT_EQ(slot.interactable, c.usable);
        EXPECT_EQ(slot.draggable, c.draggable);
        // The flag is true at level 0, so unlearned skills are expected to show the tooltip with
        // its requirements.
        EXPECT_EQ(slot.tooltip, skill.ToolTip(skill.level == 0));
        EXPECT_EQ(slot.Kind(), "SkillsSlot");
        EXPECT_EQ(slot.Index(), int32_t(Row(c.skill)));
    }
    // Learned but passive: never used or dragged.
    Skill ironSkin = player->skills[int32_t(Row("IronSkin"))];
    // This is a copy, so the new level counts only once Set writes it back.
    ironSkin.level = 1;
    player->skills.Set(int32_t(Row("IronSkin")), ironSkin);
    Frame();
    EXPECT_FALSE(skills.SkillSlot(Row("IronSkin")).icon.empty());
    EXPECT_FALSE(skills.SkillSlot(Row("IronSkin")).interactable);
    EXPECT_FALSE(skills.SkillSlot(Row("IronSkin")).draggable);
}

TEST_F(SkillsPanelTest, ACooldownShowsWholeSecondsAndTheFractionLeft) {
    const int32_t cleave = player->GetSkillIndexByName("Cleave");  // 6 s of cooldown at level 1
    Skill skill = player->skills[cleave];
    skill.level = 1;
    // The end is an absolute world time: 4.5 s left of 6 gives the fraction 0.75 expected below.
    skill.cooldownEnd = h.world.Now() + 4.5;
    player->skills.Set(cleave, skill);
    // Full mana and the sword leave the cooldown as the only obstacle, so advancing the clock
    // alone makes the slot usable.
    player->SetMana(player->manaMax());
    player->equipment.Set(0, Slot("TrainingSword", 1));  // Cleave wants a sword
    Frame();
    const ui::Slot& slot = skills.SkillSlot(size_t(cleave));
    EXPECT_NEAR(slot.cooldown, 0.75f, 1e-4f);
    EXPECT_EQ(slot.cooldownText, "5");  // 4.5 s, whole seconds
    EXPECT_FALSE(slot.interactable);    // not ready
    // Five seconds pass the 4.5 that were left.
    h.clock.Advance(5);
    Frame();
    EXPECT_EQ(slot.cooldownText, "");
    EXPECT_EQ(slot.cooldown, 0);
    EXPECT_TRUE(slot.interactable);
}

TEST_F(SkillsPanelTest, TheUpgradeButtonLearnsThenUpgradesWhileThePlayerCanAffordIt) {
    const size_t bash = Row("ShieldBash");
    Frame();
    EXPECT_FALSE(skills.UpgradeButton(bash).visible);  // level 1, no skill experience

    player->level = 10;
    player->skillExperience = 100;
    Frame();
    ASSERT_TRUE(skills.UpgradeButton(bash).visible);
    EXPECT_EQ(skills.UpgradeButton(bash).text, "Learn");
    ui.ClickAt(skills.UpgradeButton(bash).ScreenRect().Center());
    // Read without another Frame(), so the click itself must have learned the skill.
    EXPECT_EQ(player->skills[int32_t(bash)].level, 1);
    Frame();
    EXPECT_EQ(skills.UpgradeButton(bash).text, "Upgrade");
    EXPECT_FALSE(skills.UpgradeButton(Row("WarriorAttack")).visible);  // already at its maximum level
    // Compared with what the player has left, so the test does not depend on the skill's price.
    EXPECT_EQ(skills.skillExperienceText.text, "Skill Experience: " + std::to_string(player->skillExperience.get()));
}

TEST_F(SkillsPanelTest, AClickOnAReadySkillUsesItOnTheTarget) {
    Monster& wolf = Wolf({1.5f, 0, 0});
    player->SetTarget(&wolf);
    Frame();
    // Row 0 must match skill index 0, which currentSkill is then expected to hold.
    ui.ClickAt(skills.SkillSlot(0).ScreenRect().Center());
    EXPECT_EQ(player->currentSkill.get(), 0);
}

class CharacterInfoTest : public test::PanelTest {
protected:
    CharacterInfoTest() : info(ui.Root()) { info.panel.Show(); }
    void Frame() {
        info.Update(PanelTest::Frame());
        ui.Update(0.02);
    }
    UICharacterInfo info;
};

TEST_F(CharacterInfoTest, ValuesAreThePlayersWithChancesAsWholePercent) {
    Frame();
    EXPECT_EQ(info.damageText.text, std::to_string(player->damage()));
    EXPECT_EQ(info.defenseText.text, std::to_string(player->defense()));
    EXPECT_EQ(info.healthText.text, std::to_string(player->healthMax()));
    EXPECT_EQ(info.manaText.text, std::to_string(player->manaMax()));
    EXPECT_EQ(info.levelText.text, "1");
    EXPECT_EQ(info.experienceText.text, "0 / 100");

    struct Case {
        float chance;
        const char* text;
    };
    // Rounded to the nearest percent, not cut off: 0.004 is 0.4 and gives 0%, 0.125 is 12.5 and
    // goes up to 13%, 0.996 is 99.6 and gives 100%.
    const Case cases[] = {{0.02f, "2%"}, {0.004f, "0%"}, {0.125f, "13%"}, {0.996f, "100%"}, {0, "0%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        player->_criticalChance = LinearFloat{c.chance, 0};
        player->_blockChance = LinearFloat{c.chance, 0};
        Frame();
        EXPECT_EQ(info.criticalText.text, c.text);
        EXPECT_EQ(info.blockText.text, c.text);
    }
}

TEST_F(CharacterInfoTest, AttributeButtonsSpendPointsWhileThereAreAny) {
    Frame();
    // Two points, one for each click below, so both buttons must be disabled afterwards.
    ASSERT_EQ(player->AttributesSpendable(), 2);
    EXPECT_TRUE(info.strengthButton.interactable);
    EXPECT_TRUE(ui.Click("CharacterInfo/StrengthButton"));
    Frame();
    EXPECT_TRUE(ui.Click("CharacterInfo/IntelligenceButton"));
    Frame();
    EXPECT_EQ(player->strength.get(), 1);
    EXPECT_EQ(player->intelligence.get(), 1);
    EXPECT_EQ(info.strengthText.text, "1");
    EXPECT_FALSE(info.strengthButton.interactable);
    EXPECT_FALSE(info.intelligenceButton.interactable);
    // Click returns true even for the disabled button, so only the unchanged strength shows that
    // nothing was spent.
    EXPECT_TRUE(ui.Click("CharacterInfo/StrengthButton"));
    EXPECT_EQ(player->strength.get(), 1);
}

}  // namespace
}  // namespace dm
