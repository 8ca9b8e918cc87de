#pragma once
// The lobby screens of one client without a window: its transport (not connected unless a test
// connects it), its world of copies, the authenticator and the client's manager, preferences in a
// temporary file, and the three screens under a phone-sized UiContext. What the buttons start is
// recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "client/net/client_replication.h"
#include "client/net/network_manager_client.h"
#include "client/screens/lobby_screens.h"
#include "content/content.h"
#include "content/content_families.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/net/net_client.h"
#include "protocol/network_authenticator_mmo.h"
#include "support/lobby_content.h"
#include "support/temp_dir.h"
#include "world/character_template.h"

namespace dm::test {

inline CharactersAvailableMsg Characters(std::vector<std::pair<std::string, std::string>> namesAndClasses) {
    CharactersAvailableMsg message;
    for (auto& [name, className] : namesAndClasses) message.characters.push_back({name, className, {}});
    return message;
}

class ScreensTest : public ::testing::Test {
protected:
    explicit ScreensTest(NetworkManagerMMOClient::Settings settings = {})
        : manager(net, replication, auth, std::move(settings)) {
        SetCurrentContent(LobbyContent());
        prefs = std::make_unique<Preferences>(dir.Path() / "prefs.json");
        Build();
    }
    ~ScreensTest() override {
        screens.reset();
        objects.Clear();
    }

    // The screens as a new start of the program would make them.
    void Build() {
        screens.reset();
        ui.Root().RemoveChildrenFrom(0);  // the widgets of the screens that went
        LoginActions actions;
        actions.networkActive = [this] { return networkActive; };
        actions.startClient = [this](const std::string& address) { started.push_back("client " + address); };
        actions.startHost = [this] { started.push_back("host"); };
        actions.startServer = [this] { started.push_back("server"); };
        actions.stopClient = [this] { started.push_back("stop"); };
        actions.quit = [this] { started.push_back("quit"); };
        actions.webBuild = webBuild;
        screens = std::make_unique<LobbyScreens>(ui.Root(), manager, auth, *prefs, std::move(actions), previews);
        Frame();
    }
    void Frame() {
        screens->Update();
        ui.Update(0.02);
        ui.Layout();
    }
    void Type(ui::InputField& field, const std::string& text) {
        ui.Focus(&field);
        ui.EditText(field, text);
        ui.Focus(nullptr);
    }
    // The lobby with `list` as the last character list, as the manager holds it after one arrived.
    void EnterLobby(const CharactersAvailableMsg& list) {
        manager.state = NetworkState::Lobby;
        manager.charactersAvailableMsg = list;
        manager.selection = -1;
        previews.Show(list);
        Frame();
    }

    TempDir dir;
    ManualClock clock;
    Random random{3};
    World objects{clock, random, WorldSettings{.firstLocalId = kFirstClientLocalId}};
    GameWorld world{objects, {false, true}};
    net::NetClient net{clock};
    ClientReplication replication{net, world};
    NetworkAuthenticatorMMO auth;
    NetworkManagerMMOClient manager;
    std::unique_ptr<Preferences> prefs;
    CharacterPreviews previews;
    ui::UiContext ui{{800, 450}};
    std::unique_ptr<LobbyScreens> screens;

    bool networkActive = false;
    bool webBuild = false;
    std::vector<std::string> started;
};

}  // namespace dm::test
