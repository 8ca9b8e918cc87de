// The shortcut bar: the menu button shows the row, each shortcut toggles its window, the quit button
// counts the combat-logout delay down and works only after it, the daily-rewards hook.
#include "hud_fixture.h"

#include "engine/ui/ui.h"

namespace dm::test {
namespace {

class ShortcutsTest : public HudTest {
protected:
    // The frame after the start lets the bar see the local player and lays it out, so its buttons
    // can be clicked from the first line of a test.
    ShortcutsTest() {
        StartLocal();
        Frame();
    }
    UIShortcuts& bar() { return hud->shortcuts(); }
    // The button toggles, so this expects the row to be hidden: called with the row open, it would
    // close it and fail. A failed ASSERT here leaves only this helper, and the calling test goes
    // on.
    void OpenMenu() {
        ASSERT_TRUE(ui.Click("ShortcutsButton"));
        Frame();
        ASSERT_TRUE(bar().shortcutsPanel().visible);
    }
};

// The seconds are rounded up, so 0.01 still reads "(1)" and 2.2 reads "(3)". Zero and negative
// values give the plain text.
TEST(QuitTooltipTest, CountsWholeSecondsUpUntilTheDelayIsOver) {
    const struct {
        double remaining;
        const char* text;
    } cases[] = {{0, "Quit"}, {-1, "Quit"}, {0.01, "(1) Quit"}, {2.2, "(3) Quit"}, {5, "(5) Quit"}};
    for (const auto& c : cases) EXPECT_EQ(UIShortcuts::QuitTooltip(c.remaining), c.text) << c.remaining;
}

TEST_F(ShortcutsTest, TheMenuButtonShowsAndHidesTheRow) {
    EXPECT_FALSE(bar().shortcutsPanel().visible);
    OpenMenu();
    ASSERT_TRUE(ui.Click("ShortcutsButton"));
    Frame();
    EXPECT_FALSE(bar().shortcutsPanel().visible);
}

TEST_F(ShortcutsTest, EachShortcutTogglesItsWindow) {
    auto& inventory = ui.Root().Add<ui::Panel>("InventoryWindow", "Inventory");
    inventory.visible = false;
    auto& skills = ui.Root().Add<ui::Panel>("SkillsWindow", "Skills");
    skills.visible = false;
    // SetPanel ties a window to a shortcut by name and returns false for a name the bar does not
    // have.
    EXPECT_TRUE(bar().SetPanel("Inventory", &inventory));
    EXPECT_TRUE(bar().SetPanel("Skills", &skills));
    EXPECT_FALSE(bar().SetPanel("Nonsense", &skills));
    OpenMenu();

    ASSERT_TRUE(ui.Click("ShortcutsPanel/Inventory"));
    Frame();
    EXPECT_TRUE(inventory.visible);
    EXPECT_FALSE(skills.visible);
    ASSERT_TRUE(ui.Click("ShortcutsPanel/Inventory"));
    Frame();
    EXPECT_FALSE(inventory.visible);
    // A shortcut without a window does nothing and cannot be pressed.
    EXPECT_FALSE(bar().ButtonOf("Guild")->interactable);
}

TEST_F(ShortcutsTest, QuitWaitsForTheCombatLogoutDelay) {
    int quits = 0;
    bar().onQuit = [&] { ++quits; };
    player->lastCombatTime = h.world.Now();  // just fought: 5 seconds to wait
    Frame();
    OpenMenu();
    EXPECT_EQ(bar().quitButton().tooltip, "(5) Quit");
    EXPECT_FALSE(bar().quitButton().interactable);
    // The result of this click is deliberately not asserted; what counts is that onQuit has not
    // run while the button is disabled.
    ui.Click("ShortcutsPanel/Quit");
    EXPECT_EQ(quits, 0);

    // 3.5 of the 5 seconds pass, leaving 1.5, which rounds up to 2. Two more seconds make 5.5,
    // past the delay, and the next frame enables the button.
    h.StepFor(3.5);
    Frame();
    EXPECT_EQ(bar().quitButton().tooltip, "(2) Quit");
    h.StepFor(2);
    Frame();
    EXPECT_EQ(bar().quitButton().tooltip, "Quit");
    EXPECT_TRUE(bar().quitButton().interactable);
    ASSERT_TRUE(ui.Click("ShortcutsPanel/Quit"));
    EXPECT_EQ(quits, 1);
}

// The button stays hidden while panelDailyRewards is unset. Once the window is assigned, a frame
// has to run before the button can be clicked.
TEST_F(ShortcutsTest, TheDailyRewardsButtonTogglesItsWindowOnceBothAreSet) {
    Frame();
    EXPECT_FALSE(bar().buttonDailyRewards.Get()->visible);
    auto& rewards = ui.Root().Add<ui::Panel>("DailyRewardsWindow", "Daily rewards");
    rewards.visible = false;
    bar().panelDailyRewards = &rewards;
    Frame();
    OpenMenu();
    ASSERT_TRUE(ui.Click("ShortcutsPanel/DailyRewards"));
    EXPECT_TRUE(rewards.visible);
}

TEST_F(ShortcutsTest, WithoutALocalPlayerTheBarHides) {
    // With `local` reset, the HUD gets a null player in the next frame and hides the whole bar.
    // Click then returns false, since the hidden button cannot be reached.
    local->End();
    local.reset();
    Frame();
    EXPECT_FALSE(bar().panel().visible);
    EXPECT_FALSE(ui.Click("ShortcutsButton"));
}

}  // namespace
}  // namespace dm::test
