/*
 * Checks keyboard focus and text editing in input fields, and selection in drop-down lists. A
 * click gives a field the focus, and typed text and keys then go to that field alone, passing
 * through a filter for control characters and a limit counted in characters. Changes and
 * submissions reach the fixtures through callbacks that record them in vectors. The drop-down
 * tests use the same scheme with an open list that takes the next click.
 */
#include <gtest/gtest.h>

#include "engine/ui/ui.h"

namespace dm::ui {
namespace {

class InputFieldTest : public ::testing::Test {
protected:
    InputFieldTest() {
        login.position = {100, 100};
        login.size = {300, 200};
        account.position = {10, 10};
        password.position = {10, 50};
        password.password = true;
        account.onChange = [this](const std::string& t) { changes.push_back(t); };
        // Submissions are recorded apart from changes, so a test can tell leaving a field from
        // sending it.
        account.onSubmit = [this](const std::string& t) { submitted.push_back(t); };
        ui.Layout();
    }

    UiContext ui{{800, 600}};
    Panel& login = ui.Root().Add<Panel>("Login", "Login");
    InputField& account = login.Add<InputField>("Account");
    InputField& password = login.Add<InputField>("Password");
    std::vector<std::string> changes, submitted;
};

TEST_F(InputFieldTest, AnyInputActiveWhileAFieldHasFocus) {
    EXPECT_FALSE(ui.AnyInputActive());
    ui.Click("Account");
    EXPECT_TRUE(ui.AnyInputActive());
    EXPECT_EQ(ui.FocusedInput(), &account);
    ui.Click("Password");
    EXPECT_EQ(ui.FocusedInput(), &password);
    ui.ClickAt({700, 500});  // the world
    EXPECT_FALSE(ui.AnyInputActive());
    ui.Click("Account");
    // The panel's centre is (250, 200), so this clicks at (250, 260). Clicking a widget that is no
    // input field ends the focus just as the world does.
    ui.ClickAt(login.ScreenRect().Center() + Vector2(0, 60));  // the panel's background
    EXPECT_FALSE(ui.AnyInputActive());
}

TEST_F(InputFieldTest, FocusEndsWhenTheFieldIsHiddenOrDisabled) {
    ui.Click("Account");
    login.visible = false;
    // Hiding a parent ends the focus at once, without an Update in between.
    EXPECT_FALSE(ui.AnyInputActive());
    login.visible = true;
    ui.Update(0.016);
    EXPECT_FALSE(ui.AnyInputActive());  // it does not come back by itself
    account.interactable = false;
    ui.Click("Account");
    EXPECT_FALSE(ui.AnyInputActive());
}

TEST_F(InputFieldTest, TypingEditsOnlyTheFocusedField) {
    // No field has the focus yet, so this text goes nowhere and is not kept for the field clicked
    // next.
    ui.TypeText("ignored");
    ui.Click("Account");
    ui.TypeText("ar");
    ui.TypeText("ia");
    EXPECT_EQ(account.text, "aria");
    // One report for each TypeText call, with the whole text so far and not just the added part.
    EXPECT_EQ(changes, (std::vector<std::string>{"ar", "aria"}));
    EXPECT_EQ(password.text, "");
}

TEST_F(InputFieldTest, ControlCharactersAreNotTyped) {
    ui.Click("Account");
    // Tab, newline and delete (0x7f) are dropped one by one, and the letters around them stay.
    ui.TypeText("a\tb\nc\x7f");
    EXPECT_EQ(account.text, "abc");
}

TEST_F(InputFieldTest, BackspaceRemovesWholeCharacters) {
    ui.Click("Account");
    // The last letter takes two bytes in UTF-8. Removing a single byte would leave a broken
    // sequence behind, so Backspace has to step back over the full character.
    ui.TypeText("Zoë");
    ui.Key(KeyCode::Backspace);
    EXPECT_EQ(account.text, "Zo");
    ui.Key(KeyCode::Backspace);
    ui.Key(KeyCode::Backspace);
    // One press more than there are characters: Backspace on an empty field does nothing.
    ui.Key(KeyCode::Backspace);
    EXPECT_EQ(account.text, "");
}

struct LimitCase {
    // Zero means no limit.
    int limit;
    std::string typed;
    std::string kept;
};

class CharacterLimitTest : public InputFieldTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(CharacterLimitTest, KeepsToTheLimitInCharacters) {
    account.characterLimit = GetParam().limit;
    ui.Click("Account");
    ui.TypeText(GetParam().typed);
    EXPECT_EQ(account.text, GetParam().kept);
}

// The last two rows tell characters from bytes. The umlauts take two bytes each, so a limit of 3
// keeps 6 bytes, and the Japanese characters take three each, so a limit of 2 also keeps 6.
INSTANTIATE_TEST_SUITE_P(Limits, CharacterLimitTest,
                         ::testing::Values(LimitCase{0, "abcdefghij", "abcdefghij"}, LimitCase{4, "abcdef", "abcd"},
                                           LimitCase{4, "abc", "abc"}, LimitCase{3, "äöüß", "äöü"},
                                           LimitCase{2, "日本語", "日本"}));

TEST_F(InputFieldTest, ReturnSubmitsAndLeavesTheField) {
    ui.Click("Account");
    ui.TypeText("hello");
    ui.Key(KeyCode::Return);
    EXPECT_EQ(submitted, (std::vector<std::string>{"hello"}));
    EXPECT_FALSE(ui.AnyInputActive());
    ui.Click("Account");
    // Escape gives up the focus like Return but submits nothing, so the count stays at 1.
    ui.Key(KeyCode::Escape);
    EXPECT_FALSE(ui.AnyInputActive());
    EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(InputFieldTest, PasswordFieldsShowOneStarPerCharacter) {
    // Eight characters in ten bytes, so counting bytes would show ten stars and give away the
    // accents.
    password.text = "pässwörd";
    EXPECT_EQ(password.DisplayText(), "********");
    account.text = "plain";
    EXPECT_EQ(account.DisplayText(), "plain");
}

TEST_F(InputFieldTest, ReportedEditsKeepToTheLimitToo) {
    account.characterLimit = 3;
    // Replaces the whole text without needing the focus. The callback receives the text after
    // cutting, and it is this cut text that is compared with the old one to decide whether
    // anything changed.
    ui.EditText(account, "abcdef");
    EXPECT_EQ(account.text, "abc");
    EXPECT_EQ(changes, (std::vector<std::string>{"abc"}));
    ui.EditText(account, "abcxyz");  // the same after cutting: no change
    EXPECT_EQ(changes.size(), 1u);
}

class DropDownTest : public ::testing::Test {
protected:
    DropDownTest() {
        servers.position = {100, 100};
        servers.options = {"Local", "Europe", "America"};
        servers.selected = 0;
        servers.onChange = [this](int i) { seen.push_back(i); };
        ui.Layout();
    }

    UiContext ui{{800, 600}};
    DropDown& servers = ui.Root().Add<DropDown>("Servers");
    std::vector<int> seen;
};

TEST_F(DropDownTest, AClickOpensTheListAndAClickOnAnOptionSelectsIt) {
    ui.Click("Servers");
    ASSERT_EQ(ui.OpenDropDown(), &servers);
    // The options are no widgets added by the test, yet the open list must count as interface, or
    // a click on it would also reach the world.
    EXPECT_TRUE(ui.IsOverUi(servers.OptionRect(2).Center()));
    ui.ClickAt(servers.OptionRect(2).Center());
    EXPECT_EQ(servers.selected, 2);
    EXPECT_EQ(servers.SelectedText(), "America");
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(ui.OpenDropDown(), nullptr);
}

TEST_F(DropDownTest, ClickingElsewhereOrOnItAgainClosesWithoutChange) {
    ui.Click("Servers");
    ui.ClickAt({700, 500});
    EXPECT_EQ(ui.OpenDropDown(), nullptr);
    ui.Click("Servers");
    // A second click on the list closes it again instead of reopening it.
    ui.Click("Servers");
    EXPECT_EQ(ui.OpenDropDown(), nullptr);
    EXPECT_EQ(servers.selected, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(DropDownTest, ChoosingTheSelectedOptionOrSettingInCodeRaisesNoChange) {
    ui.Click("Servers");
    // Option 0 is already selected, so choosing it closes the list without a report.
    ui.ClickAt(servers.OptionRect(0).Center());
    servers.SetSelected(1, false);
    EXPECT_EQ(servers.selected, 1);
    // An index outside the three options is ignored completely: the selection stays and nothing is
    // reported, although the notification is on.
    servers.SetSelected(7, true);  // no such option
    EXPECT_EQ(servers.selected, 1);
    EXPECT_TRUE(seen.empty());
    servers.SetSelected(2, true);
    EXPECT_EQ(seen, (std::vector<int>{2}));
}

TEST_F(DropDownTest, ANotInteractableListDoesNotOpen) {
    servers.interactable = false;
    ui.Click("Servers");
    EXPECT_EQ(ui.OpenDropDown(), nullptr);
}

}  // namespace
}  // namespace dm::ui
