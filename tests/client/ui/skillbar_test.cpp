// The skillbar: what an entry resolves to, how the bar is restored from and saved to the preferences,
// and the panel that shows it and uses its entries by hot key and click.
#include "hud_fixture.h"

#include "client/skillbar.h"
#include "engine/ui/ui.h"

namespace dm::test {
namespace {

// HudTest builds the player and the HUD but starts no local player, so a test can change skills or
// preferences first and load the bar afterwards.
class SkillbarTest : public HudTest {
protected:
    // Sets a skill's level by writing a changed copy back through Set. Level 0 leaves the skill in
    // the list but unlearned. The ASSERT ends only this helper, so after a wrong name the calling
    // test still runs on.
    void Learn(const std::string& skill, int32_t level) {
        const int32_t i = SkillIndex(skill);
        ASSERT_GE(i, 0) << skill;
        Skill s = player->skills[i];
        s.level = level;
        player->skills.Set(i, s);
    }
    // The names Load is expected to fill in: skills above level 0, in the order of the player's
    // list.
    std::vector<std::string> LearnedInOrder() const {
        std::vector<std::string> out;
        for (const Skill& s : player->skills)
            if (s.level > 0) out.push_back(s.name());
        return out;
    }
};

TEST_F(SkillbarTest, ReferencesResolveToASkillFirstThenTheInventoryThenTheEquipment) {
    Learn("Cleave", 0);
    struct Case {
        const char* reference;
        SkillbarResolution expected;
    };
    // The expected indices follow from the fixture: the potions lie in inventory slot 2, and the
    // sword is added after the default equipment, hence Count() - 1.
    const Case cases[] = {
        {"Cleave", {SkillbarTarget::Skill, SkillIndex("Cleave")}},  // any level
        {"SmallHealthPotion", {SkillbarTarget::InventoryItem, 2}},
        {"TrainingSword", {SkillbarTarget::EquipmentItem, int32_t(player->equipment.Count() - 1)}},
        {"Fireball", {}},  // another class's skill
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reference);
        EXPECT_EQ(ResolveSkillbarReference(*player, c.reference), c.expected);
    }
}

TEST_F(SkillbarTest, LoadKeepsOnlyWhatThePlayerStillHasAndFillsTheRestWithLearnedSkills) {
    Learn("Cleave", 1);
    // At level 0 the name still resolves, as Cleave does in the test above, yet Load must drop it:
    // a stored skill has to be learned.
    Learn("ShieldBash", 0);
    // Stored entries 0 to 4; 5 to 9 have no key.
    const char* stored[] = {"SmallHealthPotion", "ShieldBash", "TrainingSword", "Fireball", ""};
    // Entry 4 is stored as an empty string, which differs from having no key: it stays empty,
    // while entries 5 to 9 are open to the default fill.
    for (int i = 0; i < 5; ++i) prefs.SetString(Skillbar::PreferenceKey("Hero", i), stored[i]);

    Skillbar bar;
    bar.Load(*player, prefs);
    const std::vector<std::string> learned = LearnedInOrder();
    const std::string expected[] = {"SmallHealthPotion", "", "TrainingSword", "", "", "", "", "", "", ""};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(bar[i].reference, expected[i]) << i;
    // An entry without a key takes the learned skill at its own index, not the next unused one.
    // With six learned skills entry 5 gets learned[5] and 6 to 9 stay empty; with three, all five
    // stay empty.
    for (int i = 5; i < Skillbar::kSize; ++i)
        EXPECT_EQ(bar[i].reference, size_t(i) < learned.size() ? learned[size_t(i)] : "") << i;
}

TEST_F(SkillbarTest, WithNothingStoredTheBarTakesTheLearnedSkillsInListOrder) {
    Learn("BattleCry", 1);
    Skillbar bar;
    bar.Load(*player, prefs);
    const std::vector<std::string> learned = LearnedInOrder();
    // With fewer than two learned skills the loop below could not tell list order from any other.
    ASSERT_GE(learned.size(), 2u);
    for (int i = 0; i < Skillbar::kSize; ++i)
        EXPECT_EQ(bar[i].reference, size_t(i) < learned.size() ? learned[size_t(i)] : "") << i;
}

TEST_F(SkillbarTest, TheLocalEndSavesAllTenEntriesToTheFileUnderTheCharactersName) {
    StartLocal().skillbar()[3].reference = "SmallHealthPotion";
    // An emptied entry has to be saved too; without its key the next start would fill entry 0 with
    // the first learned skill again.
    local->skillbar()[0].reference = "";
    local->End();
    // A second Preferences on the same path sees what End wrote to the file, not what the first
    // one holds in memory.
    Preferences reread(prefs.Path());
    EXPECT_EQ(reread.GetString("Hero_skillbar_3", "missing"), "SmallHealthPotion");
    EXPECT_EQ(reread.GetString("Hero_skillbar_0", "missing"), "");
    for (int i = 0; i < Skillbar::kSize; ++i) EXPECT_TRUE(reread.Has("Hero_skillbar_" + std::to_string(i))) << i;

    // The next start restores it.
    LocalPlayer again(*player, reread);
    again.Start();
    EXPECT_EQ(again.skillbar()[3].reference, "SmallHealthPotion");
    EXPECT_EQ(again.skillbar()[0].reference, "");
}

TEST_F(SkillbarTest, ThePanelShowsHotKeysIconsAmountsAndCooldowns) {
    StartLocal();
    local->skillbar()[1].reference = "SmallHealthPotion";
    Skill attack = player->skills[0];
    // Frame passes on the world's time without stepping it, so exactly 2.4 seconds remain when the
    // panel is refreshed.
    attack.cooldownEnd = h.world.Now() + 2.4;
    player->skills.Set(0, attack);
    Frame();

    // Labels follow the keyboard row while names are indices: slot 0 is labelled "1" and slot 9 is
    // labelled "0".
    const char* labels[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < Skillbar::kSize; ++i) {
        EXPECT_EQ(hud->skillbar().SlotOf(i).labelText, labels[i]);
        EXPECT_EQ(hud->skillbar().SlotOf(i).Name(), std::to_string(i));
    }
    const ui::Slot& skill = hud->skillbar().SlotOf(0);
    EXPECT_EQ(skill.cooldownText, "2");
    EXPECT_NEAR(skill.cooldown, 2.4f / player->skills[0].cooldown(), 1e-4);
    EXPECT_TRUE(skill.draggable);
    EXPECT_FALSE(skill.tooltip.empty());
    const ui::Slot& potion = hud->skillbar().SlotOf(1);
    EXPECT_EQ(potion.amountText, "5");
    EXPECT_EQ(potion.cooldownText, "");
    // Entry 9 is empty only while the new Warrior has fewer than ten learned skills, since loading
    // fills the bar with them.
    const ui::Slot& empty = hud->skillbar().SlotOf(9);
    EXPECT_FALSE(empty.draggable);
    EXPECT_EQ(empty.icon, "");
    EXPECT_EQ(empty.tooltip, "");
}

TEST_F(SkillbarTest, AReferenceThatNoLongerResolvesIsClearedNextFrame) {
    StartLocal().skillbar()[4].reference = "SmallHealthPotion";
    Frame();
    // The reference survives a refresh while the potions are there, so the clearing below comes
    // from the emptied slot.
    EXPECT_EQ(local->skillbar()[4].reference, "SmallHealthPotion");
    player->inventory.Set(2, ItemSlot());
    Frame();
    EXPECT_EQ(local->skillbar()[4].reference, "");
}

TEST_F(SkillbarTest, HotKeysUseTheirEntryUnlessATextFieldHasFocus) {
    StartLocal();
    local->skillbar()[0].reference = "WarriorAttack";
    local->skillbar()[1].reference = "SmallHealthPotion";
    Frame();
    auto& field = ui.Root().Add<ui::InputField>("Chat");
    field.SetAnchor(ui::Anchor::TopLeft);
    ui.Layout();

    // Focused field: the digits type text and no entry is used.
    ui.Focus(&field);
    // Alpha2 belongs to entry 1, the potion. It is released after the frame so that the next
    // SetKey is a new press.
    keys.SetKey(ui::KeyCode::Alpha2, true);
    Frame();
    keys.SetKey(ui::KeyCode::Alpha2, false);
    EXPECT_EQ(player->inventory[2].amount, 5);

    ui.Focus(nullptr);
    keys.SetKey(ui::KeyCode::Alpha2, true);
    Frame();
    keys.SetKey(ui::KeyCode::Alpha2, false);
    EXPECT_EQ(player->inventory[2].amount, 4);  // one potion drunk

    // The attack needs a target: with none the self check passes but nothing is cast.
    keys.SetKey(ui::KeyCode::Alpha1, true);
    Frame();
    EXPECT_EQ(player->currentSkill.get(), -1);
}

TEST_F(SkillbarTest, AClickOnAnItemEntryUsesItAndAnEmptyEntryDoesNothing) {
    StartLocal();
    local->skillbar()[6].reference = "SmallHealthPotion";
    Frame();
    ui.ClickAt(Centre(hud->skillbar().SlotOf(6)));
    Frame();
    EXPECT_EQ(player->inventory[2].amount, 4);
    ui.ClickAt(Centre(hud->skillbar().SlotOf(9)));
    Frame();
    // Still 4 after the second click: the first took one of the five potions, the empty entry
    // none.
    EXPECT_EQ(player->inventory[2].amount, 4);
}

TEST_F(SkillbarTest, WithoutALocalPlayerBothHalvesHide) {
    // Before StartLocal the frame carries a null local player.
    Frame();
    EXPECT_FALSE(hud->skillbar().panel().VisibleInHierarchy());
    EXPECT_FALSE(hud->skillbar().panel2().VisibleInHierarchy());
    StartLocal();
    Frame();
    EXPECT_TRUE(hud->skillbar().panel().VisibleInHierarchy());
    EXPECT_TRUE(hud->skillbar().panel2().VisibleInHierarchy());
    // The ten entries are split evenly over the two panels.
    EXPECT_EQ(hud->skillbar().content().Count(), 5u);
    EXPECT_EQ(hud->skillbar().content2().Count(), 5u);
}

}  // namespace
}  // namespace dm::test
