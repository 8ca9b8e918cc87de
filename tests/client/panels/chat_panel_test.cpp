// UIChat: the lines it takes from the world, its history, the input's activation and prefix, and the
// lines' reply prefixes.
#include <gtest/gtest.h>

#include <string>

#include "client/panels/ui_chat.h"
#include "engine/core/text_markup.h"
#include "panel_fixture.h"

namespace dm::test {
namespace {

// Drives a UIChat with simulated typing, key presses and pointer moves, and checks the lines and
// the input text that result. The host's world also plays the client, so a submitted text comes
// back through the world's chat inbox before it shows as a line. Type runs one whole submission,
// with a Refresh on either side of the Return key. The fixture adds a second player, Bob, as
// somebody to whisper to.
class ChatPanelTest : public PanelTest {
protected:
    ChatPanelTest() : chat(ui.Root(), ui) {
        bob = &MakePlayer("Warrior", "Bob", {2, 0, 0});
        h.Step();
        // Drops what reached the inbox during the setup, so the exact line counts in the tests
        // start from zero.
        h.world.chatInbox().Take();
    }

    void Refresh() {
        ui.Layout();
        chat.Update(Frame());
        ui.Update(0.02);
    }
    // Types `text` into the chat's input as a player does and presses Return there.
    void Type(const std::string& text) {
        ui.Focus(&chat.messageInput);
        // A submission can leave a prefix such as "/w Bob " behind; without the clear the new text
        // would be appended to it.
        chat.messageInput.text.clear();
        ui.TypeText(text);
        Refresh();  // the frame's callbacks are assigned
        ui.Key(ui::KeyCode::Return);
        Refresh();  // the lines the commands caused arrive
    }
    // Compares without the markup, so bold or italic runs do not matter here; tests about styling
    // parse the raw text instead.
    std::string ShownLine(size_t i) const { return PlainText(chat.Line(i).text.text); }

    UIChat chat;
    Player* bob = nullptr;
};

TEST_F(ChatPanelTest, HiddenWithoutALocalPlayerAndTheFirstWindowIsTheSingleton) {
    chat.Update(Frame(false));
    EXPECT_FALSE(chat.panel.visible);
    chat.Update(Frame());
    EXPECT_TRUE(chat.panel.visible);
    EXPECT_EQ(UIChat::singleton, &chat);
    EXPECT_EQ(chat.messageInput.characterLimit, 70);
}

TEST_F(ChatPanelTest, TheLocalPlayersStartShowsTheWelcomeLines) {
    local->Start();
    Refresh();
    // Five lines arrive; the first four are compared by text and the last is only counted.
    ASSERT_EQ(chat.LineCount(), 5u);
    EXPECT_EQ(ShownLine(0), "(Info): Welcome to the Drossmoors!");
    EXPECT_EQ(ShownLine(1), "(Info): Use /w NAME to send someone a private message.");
    EXPECT_EQ(ShownLine(2), "(Info): Use /p for party chat.");
    EXPECT_EQ(ShownLine(3), "(Info): Use /g for guild chat.");
}

TEST_F(ChatPanelTest, TheHundredthLineDeletesTheFiftyOldest) {
    struct Case {
        int lines;
        size_t kept;
        std::string first;
    };
    // The trim happens in the add that finds 100 lines: the 101st deletes 0 to 49 and is appended,
    // which leaves 51 lines starting at "50". The list is back at 100 after 150 adds, so the 151st
    // trims again and "100" comes first.
    for (const Case& c : {Case{99, 99, "0"}, Case{100, 100, "0"}, Case{101, 51, "50"}, Case{151, 51, "100"}}) {
        // A new window for each case, since lines left from the case before would move the trim.
        UIChat window(ui.Root(), ui);
        for (int i = 0; i < c.lines; ++i) window.AddMessage({"", "(Info)", std::to_string(i), "", "info"});
        EXPECT_EQ(window.LineCount(), c.kept) << c.lines;
        EXPECT_EQ(window.Line(0).message.message, c.first) << c.lines;
        EXPECT_EQ(window.Line(window.LineCount() - 1).message.message, std::to_string(c.lines - 1));
        // A deleted line has to leave the layout as well as the list.
        EXPECT_EQ(window.content.ChildCount(), window.LineCount());
    }
}

TEST_F(ChatPanelTest, AWhisperLeavesItsPrefixAndShowsOnBothSides) {
    Type("/w Bob hi");
    EXPECT_EQ(chat.messageInput.text, "/w Bob ");
    EXPECT_FALSE(ui.AnyInputActive());
    ASSERT_EQ(chat.LineCount(), 2u);  // this host's world is both players' client
    EXPECT_EQ(ShownLine(0), "Hero(FROM): hi");
    EXPECT_EQ(ShownLine(1), "Bob(TO): hi");

    Type("/p hello");  // no party: nothing is sent, the prefix stays for the next line
    EXPECT_EQ(chat.messageInput.text, "/p ");
    // Type clears the kept "/p " first, so this goes out as ordinary talk and leaves no prefix.
    Type("good day");
    EXPECT_EQ(chat.messageInput.text, "");
    EXPECT_EQ(ShownLine(chat.LineCount() - 1), "Hero: good day");
    Type("/w hero hi");  // not the exact name: dropped by the server, the prefix stays
    EXPECT_EQ(chat.messageInput.text, "/w hero ");
    EXPECT_EQ(ShownLine(chat.LineCount() - 1), "Hero: good day");
}

TEST_F(ChatPanelTest, WhatAPlayerTypedShowsAsTyped) {
    Type("<b>shout</b> & <i>lean</i>");
    ASSERT_EQ(chat.LineCount(), 1u);
    EXPECT_EQ(ShownLine(0), "Hero: <b>shout</b> & <i>lean</i>");
    // One bold run from the chat's own markup, then the typed text as a single plain run. Had the
    // typed tags been parsed, they would have split it into more runs.
    const auto runs = ParseMarkup(chat.Line(0).text.text);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].bold);
    EXPECT_FALSE(runs[1].bold || runs[1].italic);
}

TEST_F(ChatPanelTest, ReturnFocusesTheInputAndTheSubmittingPressDoesNotRefocusIt) {
    Press(ui::KeyCode::Return);
    Refresh();
    EXPECT_EQ(ui.FocusedInput(), &chat.messageInput);
    Release();
    ui.TypeText("hello");
    Refresh();
    // A single press arrives twice, as the key state the chat looks at and as the key event that
    // submits the input. The chat must not take the first as a wish to focus the input again.
    Press(ui::KeyCode::Return);
    ui.Key(ui::KeyCode::Return);  // the same press ends the editing
    Refresh();
    EXPECT_FALSE(ui.AnyInputActive());
    Release();
    Refresh();
    EXPECT_FALSE(ui.AnyInputActive());
}

TEST_F(ChatPanelTest, ALineWithAReplyTurnsItalicUnderThePointerAndAClickPreparesTheReply) {
    chat.AddMessage({"Bob", "(FROM)", "hi", "/w Bob ", "whisper"});
    chat.AddMessage({"", "(Info)", "no reply here", "", "info"});
    Refresh();
    struct Case {
        size_t line;
        bool italic;
        std::string input;
    };
    for (const Case& c : {Case{0, true, "/w Bob "}, Case{1, false, ""}}) {
        chat.messageInput.text.clear();
        // Focus is dropped for each case, so the focus checked below can only come from the click.
        ui.Focus(nullptr);
        ui.PointerMove(chat.Line(c.line).line.ScreenRect().Center());
        Refresh();
        EXPECT_EQ(ParseMarkup(chat.Line(c.line).text.text).back().italic, c.italic) << c.line;
        ui.PointerDown();
        ui.PointerUp();
        Refresh();
        EXPECT_EQ(chat.messageInput.text, c.input) << c.line;
        EXPECT_EQ(ui.FocusedInput() == &chat.messageInput, !c.input.empty()) << c.line;
    }
    // Off all lines, the first one must be back to upright text.
    ui.PointerMove({1200, 100});
    Refresh();
    EXPECT_FALSE(ParseMarkup(chat.Line(0).text.text).back().italic);
}

}  // namespace
}  // namespace dm::test
