// The whole road through the screens on a host: the Host button starts the in-process link, the lobby
// opens, a character is made on the creation screen, one is deleted through the confirmation, a refusal
// shows in the popup, and Start puts the chosen character into the world, which hides every screen.
#include <gtest/gtest.h>

#include <functional>

#include "client/net/client_replication.h"
#include "client/net/network_manager_client.h"
#include "client/screens/lobby_screens.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "client/screens/screens_fixture.h"
#include "server/database/database.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/server_replication.h"

namespace dm {
namespace {

// Server and client halves share one GameWorld here, and the UI is driven by clicks on named
// paths. Nothing runs by itself: a click only queues work, and Frame or Until must follow before
// its effect on the other side can be checked.
class HostFlowTest : public ::testing::Test {
protected:
    HostFlowTest() {
        SetCurrentContent(test::LobbyContent());
        world.startPositions() = {{{3, 0, 4}, ""}};
        // Only the first connection is kept as the host's own; the kNoConnection test stops a
        // later one from replacing it.
        net.onConnected = [this](net::Connection& c) {
            if (localId == net::kNoConnection) localId = c.Id();
        };
        server = std::make_unique<NetworkManagerMMO>(net, world, database, replication, serverAuth);
        EXPECT_TRUE(server->StartServer());
        // Both sides use the same world, so the client's local player is the server's own object,
        // looked up by connection id.
        client.findLocalPlayer = [this] { return server->PlayerOf(localId); };
        client.StartClient();

        LoginActions actions;
        actions.networkActive = [this] { return local.State() != net::ClientState::Disconnected; };
        actions.startHost = [this] {
            // A failed ASSERT leaves only this lambda, so hostStarted stays false and the test
            // body must check it after the click.
            ASSERT_TRUE(local.ConnectLocal(net));
            hostStarted = true;
        };
        screens = std::make_unique<LobbyScreens>(ui.Root(), client, clientAuth, prefs, actions, previews);
    }
    // The screens hold references to the client and the UI, so they go first. The server is
    // stopped and destroyed while the world still has its objects, and these are cleared last.
    ~HostFlowTest() override {
        screens.reset();
        server->StopServer();
        net.Stop();
        server.reset();
        objects.Clear();
    }

    // The order matters: the server reads and simulates, then replicates and flushes, and only
    // then does the client poll, so it can read what was sent in the same frame. The screens
    // update after the client and see its new state, and the layout comes last.
    void Frame() {
        net.Poll();
        clock.Advance(0.02);
        objects.Frame();
        // Until the link is up there is no id to mark as local; afterwards it is set before each
        // replication update.
        if (localId != net::kNoConnection) replication.SetLocalClient(localId);
        replication.Update();
        net.Flush();
        local.Poll();
        client.Update();
        screens->Update();
        ui.Update(0.02);
        ui.Layout();
    }
    // Gives up after 300 frames, which is 300 * 0.02 = 6 seconds of manual clock time. The
    // condition is tested before each frame and once more at the end, so it must be harmless to
    // repeat.
    bool Until(const std::function<bool()>& done) {
        for (int i = 0; i < 300 && !done(); ++i) Frame();
        return done();
    }
    void Type(ui::InputField& field, const std::string& text) {
        ui.Focus(&field);
        ui.EditText(field, text);
        ui.Focus(nullptr);
    }
    // Returns right after the click without waiting for the server's answer, since the caller may
    // expect either a longer list or a refusal.
    void CreateOnScreen(const std::string& name, const char* classButton) {
        ASSERT_TRUE(ui.Click("CharacterSelection/CreateButton"));
        Frame();
        Type(screens->creation.nameInput, name);
        ASSERT_TRUE(ui.Click(std::string("CharacterCreation/") + classButton));
        Frame();
        ASSERT_TRUE(ui.Click("CharacterCreation/CreateButton"));
    }

    // Members are destroyed in reverse order, so the directory outlives the database and
    // preferences files kept in it.
    test::TempDir dir;
    ManualClock clock;
    Random random{1};
    World objects{clock, random};
    GameWorld world{objects, {true, true}};
    Database database{world, dir.Path() / "Database.sqlite"};
    net::NetServer net;
    ServerReplication replication{net, world};
    NetworkAuthenticatorMMO serverAuth;
    std::unique_ptr<NetworkManagerMMO> server;
    net::ConnectionId localId = net::kNoConnection;

    net::NetClient local{clock};
    ClientReplication localReplication{local, world};
    NetworkAuthenticatorMMO clientAuth;
    NetworkManagerMMOClient client{local, localReplication, clientAuth};
    Preferences prefs{dir.Path() / "prefs.json"};
    CharacterPreviews previews;
    ui::UiContext ui{{800, 450}};
    std::unique_ptr<LobbyScreens> screens;
    bool hostStarted = false;
};

TEST_F(HostFlowTest, FromTheLoginScreenIntoTheWorld) {
    log::LogCapture logs;
    Frame();
    Type(screens->login.accountInput, "host");
    Type(screens->login.passwordInput, "secret12");
    Frame();
    ASSERT_TRUE(ui.Click("Login/HostButton"));
    ASSERT_TRUE(hostStarted);
    Frame();
    EXPECT_FALSE(screens->login.hostButton.interactable);  // the link runs
    ASSERT_TRUE(Until([&] { return client.state == NetworkState::Lobby; }));
    EXPECT_FALSE(screens->login.panel.visible);
    EXPECT_TRUE(screens->selection.panel.visible);

    CreateOnScreen("Lord", "MageButton");
    ASSERT_TRUE(Until([&] { return client.characters().size() == 1; }));
    EXPECT_EQ(client.characters()[0].className, "Mage");
    CreateOnScreen("Squire", "WarriorButton");
    ASSERT_TRUE(Until([&] { return client.characters().size() == 2; }));
    EXPECT_EQ(previews.Count(), 2u);

    // The server refuses a name in use: the popup says so.
    CreateOnScreen("lord", "WarriorButton");
    // "lord" differs from "Lord" only in case and is still refused. The list does not grow, so the
    // popup is what to wait for.
    ASSERT_TRUE(Until([&] { return screens->popup.visible; }));
    EXPECT_EQ(screens->popup.Message().text, "name already exists");
    ASSERT_TRUE(ui.Click("Popup/OK"));

    // Delete the Squire, confirming.
    ASSERT_TRUE(ui.Click("CharacterSelection/Characters/1"));
    Frame();
    ASSERT_TRUE(ui.Click("CharacterSelection/DeleteButton"));
    EXPECT_EQ(screens->confirmation.Message().text, "Do you really want to delete <b>Squire</b>?");
    ASSERT_TRUE(ui.Click("Confirmation/Yes"));
    ASSERT_TRUE(Until([&] { return client.characters().size() == 1; }));
    EXPECT_EQ(client.characters()[0].name, "Lord");
    EXPECT_EQ(client.selection, -1);  // a new list clears the choice
    Frame();
    EXPECT_FALSE(screens->selection.startButton.visible);

    ASSERT_TRUE(ui.Click("CharacterSelection/Characters/0"));
    Frame();
    ASSERT_TRUE(ui.Click("CharacterSelection/StartButton"));
    // The previews are gone as soon as the click returns, before another frame runs.
    EXPECT_EQ(previews.Count(), 0u);
    ASSERT_TRUE(Until([&] { return client.state == NetworkState::World; }));
    ASSERT_NE(client.localPlayer(), nullptr);
    EXPECT_EQ(client.localPlayer()->name(), "Lord");
    EXPECT_EQ(world.onlinePlayers().count("Lord"), 1u);
    Frame();
    EXPECT_FALSE(screens->login.panel.visible);
    EXPECT_FALSE(screens->selection.panel.visible);
    EXPECT_FALSE(screens->creation.panel.visible);
}

}  // namespace
}  // namespace dm
