// The game's dialogs through their access points, and the local start: the welcome narrative for a new
// character, once per device.
#include "hud_fixture.h"

#include "areas/narrative.h"
#include "client/ui/ui_utils.h"
#include "engine/ui/ui.h"

namespace dm::test {
namespace {

using DialogsTest = HudTest;

// A message shown while the popup is open is appended after ";\n". Clicking OK closes it, so the
// third Show starts from an empty message and its text stands alone.
TEST_F(DialogsTest, ThePopupSingletonAddsMessagesToTheOneStillOpen) {
    ASSERT_EQ(UIPopup::singleton, &hud->popup());
    UIPopup::singleton->Show("Disconnected");
    UIPopup::singleton->Show("Server full");
    EXPECT_EQ(hud->popup().panel().Message().text, "Disconnected;\nServer full");
    ASSERT_TRUE(ui.Click("Popup/OK"));
    UIPopup::singleton->Show("Wrong password");
    EXPECT_EQ(hud->popup().panel().Message().text, "Wrong password");
}

// Each Show replaces both the text and the stored action, so the action for Aria is dropped
// without ever running. Yes also hides the panel, and after No the count is still 1.
TEST_F(DialogsTest, TheConfirmationRunsOnlyTheLatestActionOnYes) {
    ASSERT_EQ(UIConfirmation::singleton, &hud->confirmation());
    std::vector<std::string> ran;
    UIConfirmation::singleton->Show("Delete Aria?", [&] { ran.push_back("Aria"); });
    UIConfirmation::singleton->Show("Delete Hero?", [&] { ran.push_back("Hero"); });
    EXPECT_EQ(hud->confirmation().panel().Message().text, "Delete Hero?");
    ASSERT_TRUE(ui.Click("Confirmation/Yes"));
    EXPECT_EQ(ran, std::vector<std::string>{"Hero"});
    EXPECT_FALSE(hud->confirmation().panel().visible);
    UIConfirmation::singleton->Show("Delete Hero?", [&] { ran.push_back("again"); });
    ASSERT_TRUE(ui.Click("Confirmation/No"));
    EXPECT_EQ(ran.size(), 1u);
}

// The same call gives two results: with the right button down the field keeps its focus, and once
// the button is up the focus is dropped.
TEST_F(DialogsTest, DeselectCarefullyKeepsTheFocusWhileAButtonIsHeld) {
    auto& field = ui.Root().Add<ui::InputField>("Name");
    ui.Layout();
    ui.Focus(&field);
    keys.SetMouseButton(ui::PointerButton::Right, true);
    UIUtils::DeselectCarefully(ui, keys);
    EXPECT_TRUE(ui.AnyInputActive());
    keys.SetMouseButton(ui::PointerButton::Right, false);
    UIUtils::DeselectCarefully(ui, keys);
    EXPECT_FALSE(ui.AnyInputActive());
}

class FirstLoginTest : public HudTest {
protected:
    // The story object has to be in the world, and a step has to pass, before a test calls
    // StartLocal. The checks use EXPECT because the ASSERT macros cannot be used in a constructor,
    // hence the extra null test before Instantiate.
    FirstLoginTest() {
        const ObjectTemplate* story = ObjectTemplate::dict()->FindByName("Narrative");
        EXPECT_NE(story, nullptr);
        if (story) h.world.Instantiate(*story, {});
        h.Step();
    }
    // Runs a whole frame before reading the flag, because a requested text reaches the panel in
    // the HUD refresh. Calling it therefore also advances the interface.
    bool NarrativeShown() {
        Frame();
        return hud->narrative().panel().visible;
    }
};

// The preference holds the name of the last character that saw the welcome, not a yes or no. With
// "Aria" stored, Hero sees it and the key becomes "Hero"; with "Hero" stored, the panel stays
// hidden.
TEST_F(FirstLoginTest, ANewCharacterSeesTheWelcomeOncePerDevice) {
    struct Case {
        const char* name;
        int32_t level;
        const char* lastShown;  // nullptr: never shown on this device
        bool shown;
    };
    const Case cases[] = {
        {"first character on the device", 1, nullptr, true},
        {"another character saw it last", 1, "Aria", true},
        {"this character saw it already", 1, "Hero", false},
        {"level 2 never sees it", 2, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one fixture, so panel, key and level are set afresh before each start.
        // Without the Hide, the panel left open by the second case would make the third look
        // shown.
        hud->narrative().panel().Hide();
        prefs.Remove(LocalPlayer::kFirstLoginKey);
        if (c.lastShown) prefs.SetString(LocalPlayer::kFirstLoginKey, c.lastShown);
        player->level = c.level;
        StartLocal();
        EXPECT_EQ(NarrativeShown(), c.shown);
        // When nothing is shown the key must be left as it was: "Hero" in the third case, and
        // still absent in the fourth, where the read returns the default.
        EXPECT_EQ(prefs.GetString(LocalPlayer::kFirstLoginKey, LocalPlayer::kNoFirstLogin),
                  c.shown ? "Hero" : (c.lastShown ? c.lastShown : LocalPlayer::kNoFirstLogin));
        local->End();
        local.reset();
    }
}

TEST_F(FirstLoginTest, TheWelcomeIsTextZeroOfTheShippedStory) {
    StartLocal();
    ASSERT_TRUE(NarrativeShown());
    Narrative* narrative = FindNarrative(h.objects);
    ASSERT_NE(narrative, nullptr);
    EXPECT_EQ(hud->narrative().narrativeText().text, narrative->narrativeTexts()[0]);
    for (const std::string& text : narrative->narrativeTexts()) EXPECT_FALSE(text.empty());
    ASSERT_TRUE(ui.Click("Narrative/Continue"));
    EXPECT_FALSE(hud->narrative().panel().visible);
    // Asked again later (texts 1 to 5 are for the story's later steps), it opens with that text.
    narrative->ShowNarrativeText(3);
    ASSERT_TRUE(NarrativeShown());
    EXPECT_EQ(hud->narrative().narrativeText().text, narrative->narrativeTexts()[3]);
    // The story's texts end at index 5. The panel is still open from text 3, so it is hidden after
    // this call; a request wrongly left pending by index 6 would then reopen it in the next frame.
    narrative->ShowNarrativeText(6);  // no such text
    hud->narrative().panel().Hide();
    EXPECT_FALSE(NarrativeShown());
}

}  // namespace
}  // namespace dm::test
