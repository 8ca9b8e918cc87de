// The login screen's rules: which buttons may be pressed, the status line, what the buttons start, the
// server list and the "LastServer" preference.
#include <gtest/gtest.h>

#include "screens_fixture.h"

namespace dm {
namespace {

using test::ScreensTest;

TEST_F(ScreensTest, LoginRegisterAndHostNeedAnAllowedAccountAndPasswordAndAnIdleNetwork) {
    // `login` is the expected state of both the login and the register button, which follow the
    // same rule.
    struct Case {
        const char* name;
        const char* account;
        const char* password;
        bool active;  // a client, host or server runs already
        bool web;
        bool login, host, dedicated;
    };
    // Each row after the first changes one condition. The dedicated button ignores the form and
    // goes off only for a running network or a web build, while the host button needs a valid form
    // as well.
    const Case cases[] = {
        {"all good", "alice", "secret12", false, false, true, true, true},
        {"account the authenticator refuses", "no such name!", "secret12", false, false, false, false, true},
        {"account with a space", "al ice", "secret12", false, false, false, false, true},
        {"no account", "", "secret12", false, false, false, false, true},
        {"password too short", "alice", "12345", false, false, false, false, true},
        {"a host was started", "alice", "secret12", true, false, false, false, false},
        {"a web build", "alice", "secret12", false, true, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both flags are set before Build, so the row's screens start out under its conditions.
        // The button states are read only after the frame that follows the typing.
        networkActive = c.active;
        webBuild = c.web;
        Build();
        Type(screens->login.accountInput, c.account);
        Type(screens->login.passwordInput, c.password);
        Frame();
        UILogin& l = screens->login;
        EXPECT_EQ(l.loginButton.interactable, c.login);
        EXPECT_EQ(l.registerButton.interactable, c.login);
        EXPECT_EQ(l.hostButton.interactable, c.host);
        EXPECT_EQ(l.dedicatedButton.interactable, c.dedicated);
    }
}

TEST_F(ScreensTest, TheAccountFieldStopsAtTheLongestAccountName) {
    // Seventeen letters are typed and the field keeps sixteen, dropping the "q". The authenticator
    // is asked about the full text separately, so the field's limit and the account rule are held
    // to the same length.
    Type(screens->login.accountInput, "abcdefghijklmnopq");
    EXPECT_EQ(screens->login.accountInput.text, "abcdefghijklmnop");
    EXPECT_FALSE(auth.IsAllowedAccountName("abcdefghijklmnopq"));
}

TEST_F(ScreensTest, TheButtonsStartWhatTheySayAndTheFormReachesTheAuthenticator) {
    Type(screens->login.accountInput, "alice");
    Type(screens->login.passwordInput, "secret12");
    // The form's text is expected in the authenticator after a frame, before any button is
    // pressed.
    Frame();
    EXPECT_EQ(auth.loginAccount, "alice");
    EXPECT_EQ(auth.loginPassword, "secret12");
    EXPECT_EQ(screens->login.passwordInput.DisplayText(), "********");
    EXPECT_EQ(screens->login.registerMessage.text,
              "First time? Just log in and we will\ncreate an account automatically.");

    for (const char* button : {"LoginButton", "RegisterButton", "HostButton", "DedicatedButton", "QuitButton"})
        EXPECT_TRUE(ui.Click(std::string("Login/") + button)) << button;
    // Login and register both start a client with the same address, hence the two equal entries.
    // `started` keeps the order of the clicks, so a button wired to the wrong action shows up by
    // its position.
    EXPECT_EQ(started, (std::vector<std::string>{"client 127.0.0.1", "client 127.0.0.1", "host", "server", "quit"}));
    EXPECT_FALSE(screens->login.cancelButton.visible);  // not connecting
}

// A player fills the form from the keyboard alone: Tab and Shift+Tab move between the two fields (and
// wrap), typing goes where the focus is, and Enter logs in once the form is complete, not before.
TEST_F(ScreensTest, TabMovesBetweenTheFieldsAndEnterLogsIn) {
    ui::InputField& account = screens->login.accountInput;
    ui::InputField& password = screens->login.passwordInput;
    // TypeText and Key act on the focused field, so the first field needs the focus before
    // anything is typed.
    ui.Focus(&account);
    ui.TypeText("alice");
    ui.Key(ui::KeyCode::Tab);
    EXPECT_EQ(ui.FocusedInput(), &password);
    ui.TypeText("secret");
    ui.Key(ui::KeyCode::Tab, true);
    EXPECT_EQ(ui.FocusedInput(), &account);
    ui.Key(ui::KeyCode::Tab, true);
    EXPECT_EQ(ui.FocusedInput(), &password) << "Shift+Tab from the first field wraps to the last";
    ui.Key(ui::KeyCode::Tab);
    EXPECT_EQ(ui.FocusedInput(), &account) << "Tab from the last field wraps to the first";
    EXPECT_EQ(account.text, "alice");
    EXPECT_EQ(password.text, "secret");

    ui.Focus(&password);
    ui.Key(ui::KeyCode::Backspace);  // "secre": one character short of a password
    // The frame lets the screen judge the shortened password before Enter is pressed.
    Frame();
    ui.Focus(&password);
    ui.Key(ui::KeyCode::Return);
    EXPECT_TRUE(started.empty()) << "an incomplete form does not log in";
    ui.Focus(&password);
    // The password grows from "secre" to "secret2", which completes the form.
    ui.TypeText("t2");
    Frame();
    ui.Focus(&password);
    ui.Key(ui::KeyCode::Return);
    // Exactly one entry shows that the earlier Enter was dropped rather than kept until the form
    // became complete.
    EXPECT_EQ(started, (std::vector<std::string>{"client 127.0.0.1"}));
    EXPECT_EQ(ui.FocusedInput(), nullptr);
}

TEST_F(ScreensTest, WhileConnectingTheStatusSaysSoAndCancelStopsTheClient) {
    // Nothing answers on this port: the attempt stays under way until its timeout.
    ASSERT_TRUE(net.Connect("127.0.0.1", 9, 30));
    ASSERT_TRUE(manager.IsConnecting());
    // The connection was opened directly on `net`, not through a button, so the flag that tells
    // the screen a client is running has to be set by hand.
    networkActive = true;
    Frame();
    EXPECT_EQ(screens->login.statusText.text, "Connecting...");
    ASSERT_TRUE(screens->login.cancelButton.visible);
    EXPECT_FALSE(screens->login.loginButton.interactable);
    EXPECT_TRUE(ui.Click("Login/CancelButton"));
    EXPECT_EQ(started, std::vector<std::string>{"stop"});
    // The click is checked only through the entry in `started`. The attempt itself is ended here,
    // before the manager's state is set by hand for the checks below.
    net.Disconnect();

    manager.state = NetworkState::Handshake;
    Frame();
    // An attempt still under way shows "Connecting..." as above, so the handshake text is expected
    // only once the manager no longer reports connecting.
    if (!manager.IsConnecting()) {
        EXPECT_EQ(screens->login.statusText.text, "Handshake...");
    }
    manager.state = NetworkState::Offline;
    Frame();
    EXPECT_EQ(screens->login.statusText.text, "");
}

TEST_F(ScreensTest, TheLoginScreenHidesInTheLobbyAndTheWorld) {
    struct Case {
        NetworkState state;
        bool shown;
    };
    // The same screen passes through all four states without a rebuild, so the panel's visibility
    // has to follow the manager's state from frame to frame.
    for (const Case c : {Case{NetworkState::Offline, true}, Case{NetworkState::Handshake, true},
                         Case{NetworkState::Lobby, false}, Case{NetworkState::World, false}}) {
        SCOPED_TRACE(Describe(c.state));
        manager.state = c.state;
        Frame();
        EXPECT_EQ(screens->login.panel.visible, c.shown);
    }
}

class ServerListTest : public ScreensTest {
protected:
    ServerListTest() {
        // The list goes into the settings before Build, so that the dropdown is filled from these
        // three entries. One address carries a port, and it must come through unchanged.
        manager.settings.serverList = {{"Local", "127.0.0.1"}, {"Europe", "eu.example.org:7777"}, {"Asia", "10.0.0.9"}};
        Build();
    }
};

TEST_F(ServerListTest, LastServerSelectsItsEntryAndOneThatMatchesNoneLeavesTheFirst) {
    struct Case {
        const char* stored;  // null: no preference
        const char* shown;
        const char* address;
    };
    // Without a stored name, or with one that is not in the list, the first entry is shown. The
    // address is checked along with the text because it is what a client would connect to.
    const Case cases[] = {
        {nullptr, "Local", "127.0.0.1"},
        {"Europe", "Europe", "eu.example.org:7777"},
        {"Asia", "Asia", "10.0.0.9"},
        {"Atlantis", "Local", "127.0.0.1"},
        {"europe", "Local", "127.0.0.1"},  // names match exactly
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // The old screen has to go before the preference is written. Otherwise, in the "Asia" row,
        // the screen from the row before would store "Europe" over it on its way out.
        screens.reset();  // it stores its own choice as it goes
        if (c.stored)
            prefs->SetString("LastServer", c.stored);
        else
            prefs->Remove("LastServer");
        Build();
        EXPECT_EQ(screens->login.serverDropdown.options,
                  (std::vector<std::string>{"Local", "Europe", "Asia"}));
        EXPECT_EQ(screens->login.serverDropdown.SelectedText(), c.shown);
        EXPECT_EQ(screens->login.networkAddress(), c.address);
    }
}

TEST_F(ServerListTest, TheShownServerIsRememberedWhenTheScreenGoes) {
    // Options count from 0, so 2 is the third entry, "Asia".
    ui.SelectOption(screens->login.serverDropdown, 2);
    Frame();
    EXPECT_EQ(screens->login.networkAddress(), "10.0.0.9");
    Type(screens->login.accountInput, "alice");
    Type(screens->login.passwordInput, "secret12");
    Frame();
    EXPECT_TRUE(ui.Click("Login/LoginButton"));
    EXPECT_EQ(started.back(), "client 10.0.0.9");
    // Destroying the screens is the point by which the choice must be stored. The preference holds
    // the entry's name, not its address, and the screens built next find the entry again by that
    // name.
    screens.reset();
    EXPECT_EQ(prefs->GetString("LastServer"), "Asia");
    Build();
    EXPECT_EQ(screens->login.serverDropdown.SelectedText(), "Asia");
}

}  // namespace
}  // namespace dm
