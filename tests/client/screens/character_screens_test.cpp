// The character selection and creation screens: when each shows, the selection and its marker, the
// character limit, deletion through the confirmation, the class buttons, the name rule and the popup.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "screens_fixture.h"

namespace dm {
namespace {

using test::Characters;
using test::ScreensTest;

// Build in the fixture has already made the screens offline. The panels follow manager.state when
// screens->Update runs, so a state set by hand shows after the next Frame; EnterLobby ends with a
// frame of its own.
TEST_F(ScreensTest, SelectionShowsInTheLobbyWhileCreationIsClosed) {
    Frame();
    EXPECT_FALSE(screens->selection.panel.visible);  // offline
    EnterLobby(Characters({{"Ann", "Warrior"}, {"Bob", "Mage"}}));
    ASSERT_TRUE(screens->selection.panel.visible);
    ASSERT_EQ(screens->selection.characterList.ChildCount(), 2u);
    // Rows keep the order of the character list, so row 1 and preview 1 both stand for Bob. The
    // row's text is the name, then the class in parentheses.
    EXPECT_EQ(static_cast<ui::Button&>(screens->selection.characterList.Child(1)).text, "Bob (Mage)");
    EXPECT_EQ(previews.Count(), 2u);
    EXPECT_EQ(previews.Preview(1)->name(), "Bob");

    manager.state = NetworkState::World;
    Frame();
    EXPECT_FALSE(screens->selection.panel.visible);
    EXPECT_FALSE(screens->creation.panel.visible);
}

// EnterLobby sets the selection to -1, which means no choice: there is nothing to start or delete,
// and no preview carries the marker.
TEST_F(ScreensTest, WithoutASelectionStartAndDeleteAreHiddenAndAChoiceMarksItsPreview) {
    EnterLobby(Characters({{"Ann", "Warrior"}, {"Bob", "Mage"}}));
    EXPECT_FALSE(screens->selection.startButton.visible);
    EXPECT_FALSE(screens->selection.deleteButton.visible);
    EXPECT_EQ(previews.Marked(), nullptr);

    // The last part of the path is the index in the character list. The click sets the selection,
    // and the frame after it brings the two buttons and the marker in line.
    EXPECT_TRUE(ui.Click("CharacterSelection/Characters/1"));
    Frame();
    EXPECT_EQ(manager.selection, 1);
    EXPECT_TRUE(screens->selection.startButton.visible);
    EXPECT_TRUE(screens->selection.deleteButton.visible);
    EXPECT_EQ(previews.Marked(), previews.Preview(1));

    // A click on the other preview in the lobby scene moves the selection and the marker there.
    Entity* ann = previews.Preview(0);
    ASSERT_NE(ann, nullptr);
    // The ray starts 5 units back along z and 1 unit above Ann's position, and aims at the point 1
    // unit above it. The difference is (0, 0, 5), so the normalized direction is (0, 0, 1).
    const Vector3 from = ann->position() + Vector3{0, 1, -5};
    const int32_t hit = previews.IndexAt({from, (ann->position() + Vector3{0, 1, 0} - from).Normalized()});
    // The index is passed on to SelectPreview, so a miss must end the test here.
    ASSERT_EQ(hit, 0);
    screens->selection.SelectPreview(hit);
    Frame();
    EXPECT_EQ(previews.Marked(), ann);
    EXPECT_EQ(manager.selection, 0);
}

TEST_F(ScreensTest, CreateIsDisabledAtTheCharacterLimit) {
    // The cases of 3 and 4 characters stand on either side of this limit. With another default
    // they would no longer test the edge, so the test stops at once.
    ASSERT_EQ(manager.settings.characterLimit, 4);
    struct Case {
        size_t characters;
        bool create;
    };
    // With 3 of 4 places taken one more character fits, so Create stays enabled; with 4 of 4 it is
    // disabled.
    for (const Case c : {Case{0, true}, Case{3, true}, Case{4, false}}) {
        SCOPED_TRACE(c.characters);
        std::vector<std::pair<std::string, std::string>> list;
        for (size_t i = 0; i < c.characters; ++i) list.push_back({"Hero" + std::to_string(i), "Warrior"});
        EnterLobby(Characters(list));
        EXPECT_EQ(screens->selection.createButton.interactable, c.create);
    }
    // The last case left four characters and a disabled Create button. A shorter list has to
    // arrive before the button can be clicked.
    EnterLobby(Characters({{"Ann", "Warrior"}}));
    EXPECT_TRUE(ui.Click("CharacterSelection/CreateButton"));
    Frame();
    // The state is still Lobby here: the open creation screen is what hides the selection screen.
    EXPECT_TRUE(screens->creation.panel.visible);
    EXPECT_FALSE(screens->selection.panel.visible);
}

// The first click on Delete just opens the confirmation. The logged index and the name in the
// question must come from the same selected entry, here index 1 and Bob. Answering No closes the
// question within the click, without a frame.
TEST_F(ScreensTest, DeleteAsksFirstNamingTheCharacter) {
    log::LogCapture logs;
    EnterLobby(Characters({{"Ann", "Warrior"}, {"Bob", "Mage"}}));
    ui.Click("CharacterSelection/Characters/1");
    Frame();
    EXPECT_TRUE(ui.Click("CharacterSelection/DeleteButton"));
    EXPECT_TRUE(logs.Contains("Index that will be sent with delete: 1"));
    ASSERT_TRUE(screens->confirmation.visible);
    EXPECT_EQ(screens->confirmation.Message().text, "Do you really want to delete <b>Bob</b>?");
    EXPECT_TRUE(ui.Click("Confirmation/No"));
    EXPECT_FALSE(screens->confirmation.visible);
}

TEST_F(ScreensTest, ClassButtonsChooseTheClassAndDisableTheChosenOne) {
    log::LogCapture logs;
    // The fixture's constructor built the screens before the log capture existed. Building them
    // again lets the capture see the line written while they are made.
    Build();
    EXPECT_TRUE(logs.Contains("Dropdown hidden"));
    UICharacterCreation& creation = screens->creation;
    EXPECT_FALSE(creation.classDropdown.visible);
    EnterLobby(Characters({}));
    creation.Show();
    Frame();
    // The position in this list is the class's number: the button index, the dropdown's selected
    // value and the logged option all use it, so the order matters.
    EXPECT_EQ(creation.classDropdown.options, (std::vector<std::string>{"Warrior", "Archer", "Mage"}));
    struct Case {
        size_t button;
        const char* name;
    };
    // Warrior comes last on purpose for the check after the loop, which expects button 0 to be the
    // disabled one.
    for (const Case c : {Case{2, "Mage"}, Case{1, "Archer"}, Case{0, "Warrior"}}) {
        SCOPED_TRACE(c.name);
        // Lines of earlier clicks are dropped, so the option found below was logged by this click.
        // For Mage that is "Option selected: 2".
        logs.Clear();
        EXPECT_TRUE(ui.Click(std::string("CharacterCreation/") + c.name + "Button"));
        Frame();
        EXPECT_EQ(creation.selectClass.playerClass, c.name);
        EXPECT_EQ(creation.classText.text, c.name);
        EXPECT_EQ(creation.classDropdown.selected, int(c.button));
        EXPECT_TRUE(logs.Contains("Option selected: " + std::to_string(c.button)));
        for (size_t i = 0; i < 3; ++i) EXPECT_EQ(creation.selectClass.classButtons[i]->interactable, i != c.button);
    }
    // A label that names none of the classes leaves the buttons as they were.
    creation.classText.text = "Bard";
    Frame();
    // Warrior was chosen last, so its button stays disabled and Mage's stays enabled although the
    // label now says "Bard".
    EXPECT_FALSE(creation.selectClass.classButtons[0]->interactable);
    EXPECT_TRUE(creation.selectClass.classButtons[2]->interactable);
}

TEST_F(ScreensTest, CreateFollowsTheNameRuleAndCancelEmptiesTheName) {
    EnterLobby(Characters({}));
    screens->creation.Show();
    Frame();
    struct Case {
        const char* name;
        bool allowed;
    };
    // Digits and underscores pass; an empty name, a space and a letter outside ASCII do not. The
    // last name has 16 letters, the longest that is allowed.
    const Case cases[] = {{"Bob", true},     {"a_1", true}, {"", false}, {"two words", false},
                          {"Ünal", false},   {"abcdefghijklmnop", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Type(screens->creation.nameInput, c.name);
        Frame();
        EXPECT_EQ(screens->creation.createButton.interactable, c.allowed);
    }
    // The field itself stops at the longest name.
    Type(screens->creation.nameInput, "abcdefghijklmnopq");
    // Of the 17 letters typed the last, "q", is dropped.
    EXPECT_EQ(screens->creation.nameInput.text, "abcdefghijklmnop");

    // The click itself empties the name and closes the creation screen. The selection screen
    // returns with the next frame, when the screens are updated.
    EXPECT_TRUE(ui.Click("CharacterCreation/CancelButton"));
    EXPECT_EQ(screens->creation.nameInput.text, "");
    EXPECT_FALSE(screens->creation.panel.visible);
    Frame();
    EXPECT_TRUE(screens->selection.panel.visible);
}

TEST_F(ScreensTest, EveryLobbyErrorShowsInThePopupAndASecondJoinsTheFirst) {
    // The texts the lobby sends or makes itself.
    const char* texts[] = {"Outdated version! Please download a new version of the game from the app store.",
                           "Account name not allowed", "Invalid account", "Already logged in",
                           "character name not allowed", "name already exists", "character limit reached",
                           "character invalid class", "invalid character index", "Disconnected."};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A popup left open would join the next text to the one it shows, so it is closed before
        // each text to compare that text alone.
        screens->popup.Hide();
        ASSERT_TRUE(manager.onError);
        manager.onError(text);
        EXPECT_TRUE(screens->popup.visible);
        EXPECT_EQ(screens->popup.Message().text, text);
    }
    // The popup is still open with the last text of the loop. A second error is appended after ";"
    // and a line break, even when it repeats the first.
    manager.onError("Disconnected.");
    EXPECT_EQ(screens->popup.Message().text, "Disconnected.;\nDisconnected.");
}

}  // namespace
}  // namespace dm
