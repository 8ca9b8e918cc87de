// Whole lobby sessions between the client's and the server's managers: a client over real ENet sockets on
// 127.0.0.1 (login, list, create, select, the player spawned as its own, a refusal in the popup, the
// disconnect saved offline), and a host whose own client takes the same road over the in-process link.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "session_fixture.h"

namespace dm::test {
namespace {

// Each step is a request followed by a Pump that must see its effect before the next one starts,
// so a step that fails stops the test there. The end is checked three ways: client state, raw SQL
// on the file, and a fresh load through Database.
TEST(LobbySessionTest, AClientOverEnetLogsInCreatesSelectsPlaysAndIsSavedOfflineWhenItLeaves) {
    log::LogCapture log;
    MonotonicClock netClock;
    Server server;
    ASSERT_TRUE(server.Start());
    // Port 0 lets the system pick a free port, which the client then reads back with Port(), so
    // the test needs no fixed number.
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    Client client(netClock, "alice", "secret12");
    EXPECT_EQ(client.manager.state, NetworkState::Offline);

    ASSERT_TRUE(client.net.Connect("127.0.0.1", server.net.Port()));
    EXPECT_TRUE(client.manager.IsConnecting());
    // The test sends no login itself: connecting is enough to bring the client to the lobby, and
    // the log line checked next shows that the message went out.
    ASSERT_TRUE(Pump(server, {&client}, [&] { return client.manager.state == NetworkState::Lobby; }));
    EXPECT_TRUE(log.Contains("login message was sent"));
    EXPECT_TRUE(client.manager.IsLoggedIn());
    EXPECT_FALSE(client.manager.IsConnecting());
    EXPECT_TRUE(client.manager.characters().empty());

    // The second argument picks the class by index; 2 comes back as "Mage" in the list below.
    ASSERT_TRUE(client.manager.RequestCharacterCreate("Hero", 2));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return client.manager.characters().size() == 1; }));
    EXPECT_EQ(client.manager.characters()[0].name, "Hero");
    EXPECT_EQ(client.manager.characters()[0].className, "Mage");
    ASSERT_EQ(client.manager.characters()[0].equipment.size(), 1u);
    EXPECT_EQ(client.manager.characters()[0].equipment[0].item.name(), "Sword");

    // A refusal reaches the popup and keeps the client in the lobby.
    ASSERT_TRUE(client.manager.RequestCharacterCreate("hero", 0));
    // The name differs from the stored "Hero" only in case and still counts as taken. The wait is
    // on the popup because a refusal changes neither the list nor the state.
    ASSERT_TRUE(Pump(server, {&client}, [&] { return !client.popups.empty(); }));
    EXPECT_EQ(client.popups, std::vector<std::string>{"name already exists"});
    EXPECT_EQ(client.manager.state, NetworkState::Lobby);

    ASSERT_TRUE(client.manager.RequestCharacterSelect(0));
    ASSERT_TRUE(Pump(server, {&client}, [&] { return client.manager.state == NetworkState::World; }));
    Player* mine = client.manager.localPlayer();
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->name(), "Hero");
    // Only one client is connected, so the first connection id is its own.
    Player* theirs = server.manager->PlayerOf(server.net.ConnectionIds().front());
    ASSERT_NE(theirs, nullptr);
    // Two separate objects, the client's copy and the server's player, are tied together by the
    // same net id.
    EXPECT_EQ(mine->id(), theirs->id());
    EXPECT_FALSE(client.manager.RequestCharacterCreate("Other", 0)) << "no lobby requests from the world";

    // The server's copy changes; the client's copy follows.
    theirs->SetGold(321);
    ASSERT_TRUE(Pump(server, {&client}, [&] { return mine->gold() == 321; }));

    client.net.Disconnect();
    // The wait is for the server's save, not for the client's state, which says nothing about the
    // file. Neither player pointer is used after the disconnect.
    ASSERT_TRUE(Pump(server, {&client}, [&] { return log.Contains("saved:Hero"); }));
    EXPECT_EQ(client.manager.state, NetworkState::Offline);
    // The earlier refusal is still first in the list, so the newest popup is read from the back.
    EXPECT_EQ(client.popups.back(), "Disconnected.");
    EXPECT_EQ(client.replication.CopyCount(), 0u);
    // The pump ended at the save's log line; one more frame runs before the online list is read.
    server.Frame();
    EXPECT_TRUE(server.world.onlinePlayers().empty());

    // What the file says, read by another connection after the server closed it.
    server.manager->StopServer();
    server.database.Close();
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open(server.database.databaseFile().string().c_str(), &file), SQLITE_OK);
    sqlite3_stmt* row = nullptr;
    // Plain SQL reads the account and online columns directly, without relying on the Database
    // class that wrote them. The -1 makes SQLite read the statement up to its terminating zero.
    ASSERT_EQ(sqlite3_prepare_v2(file, "SELECT account, online FROM characters WHERE name='Hero'", -1, &row, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(row), SQLITE_ROW);
    // The text belongs to the statement and is gone after the finalize, so it is copied into a
    // string first.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(row, 0))), "alice");
    EXPECT_EQ(sqlite3_column_int(row, 1), 0);
    // The statement goes before the connection: sqlite3_close refuses to close while one is still
    // open.
    sqlite3_finalize(row);
    sqlite3_close(file);
    Database reader(server.world, server.database.databaseFile());
    ASSERT_TRUE(reader.Connect().ok());
    // A failed lookup turns into an empty list here, so it shows up as a mismatch with "Hero".
    EXPECT_EQ(reader.CharactersForAccount("alice").value_or({}), std::vector<std::string>{"Hero"});
    std::vector<const CharacterTemplate*> classes = server.manager->GetPlayerClasses();
    std::unique_ptr<Player> stored = reader.CharacterLoad("Hero", classes, true);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->gold(), 321);
}

TEST(LobbySessionTest, ALoginRefusalShowsItsTextAndEndsOffline) {
    log::LogCapture log;
    MonotonicClock netClock;
    Server server;
    ASSERT_TRUE(server.Start());
    ASSERT_TRUE(server.net.Start({"127.0.0.1", 0}));
    // The password is the one other tests log in with, so the account name, with its spaces and
    // exclamation mark, is what gets refused.
    Client client(netClock, "no such name!", "secret12");
    ASSERT_TRUE(client.net.Connect("127.0.0.1", server.net.Port()));
    // Waiting for both popups and the closed connection keeps the checks below from running
    // between the refusal and the disconnect.
    ASSERT_TRUE(Pump(server, {&client}, [&] {
        return client.popups.size() == 2 && client.net.State() == net::ClientState::Disconnected;
    }));
    EXPECT_EQ(client.popups, (std::vector<std::string>{"Account name not allowed", "Disconnected."}));
    EXPECT_EQ(client.manager.state, NetworkState::Offline);
    EXPECT_TRUE(log.Contains("OnClientError: Account name not allowed"));
}

TEST(LobbySessionTest, AHostsOwnClientTakesTheSameRoadOverTheInProcessLink) {
    log::LogCapture log;
    Server host({true, true});
    net::ConnectionId localId = net::kNoConnection;
    // Set before the manager's start: the manager keeps it and calls it after its own.
    host.net.onConnected = [&](net::Connection& c) {
        // Only the first connection is kept; a later one would not replace the id.
        if (localId == net::kNoConnection) localId = c.Id();
    };
    ASSERT_TRUE(host.Start());
    NetworkManagerMMO& manager = *host.manager;

    net::NetClient local(host.clock);
    ClientReplication localReplication(local, host.world);
    NetworkAuthenticatorMMO authenticator;
    authenticator.loginAccount = "host";
    authenticator.loginPassword = "secret12";
    NetworkManagerMMOClient client(local, localReplication, authenticator);
    // The client's replication is built on the host's own world, and its player is found by asking
    // the server's manager who belongs to localId. The id is captured by reference because it is
    // not known yet.
    client.findLocalPlayer = [&] { return manager.PlayerOf(localId); };
    client.StartClient();
    bool stopped = false;
    client.stopHost = [&] { stopped = true; };

    // The server flushes before the client polls, so an answer can arrive within the same frame,
    // while what the client sends in Update waits for the server's Poll in the next one.
    auto frame = [&] {
        host.net.Poll();
        host.clock.Advance(0.02);
        host.objects.Frame();
        host.replication.Update();
        host.net.Flush();
        local.Poll();
        client.Update();
    };
    auto until = [&](const std::function<bool()>& done) {
        // At most 200 frames of 0.02 run, 4 seconds on the host's clock. The condition is asked
        // once more on return, so one met by the last frame still counts.
        for (int i = 0; i < 200 && !done(); ++i) frame();
        return done();
    };
    ASSERT_TRUE(local.ConnectLocal(host.net));
    ASSERT_TRUE(until([&] { return localId != net::kNoConnection; }));
    // The id exists only once the link is up, so replication learns it here, before the client
    // picks a character.
    host.replication.SetLocalClient(localId);
    ASSERT_TRUE(until([&] { return client.state == NetworkState::Lobby; }));
    ASSERT_TRUE(client.RequestCharacterCreate("Lord", 0));
    ASSERT_TRUE(until([&] { return client.characters().size() == 1; }));
    ASSERT_TRUE(client.RequestCharacterSelect(0));
    ASSERT_TRUE(until([&] { return client.state == NetworkState::World; }));
    ASSERT_NE(client.localPlayer(), nullptr);
    EXPECT_EQ(client.localPlayer()->name(), "Lord");
    EXPECT_EQ(host.world.onlinePlayers().count("Lord"), 1u);
    EXPECT_FALSE(stopped);
}

TEST(LobbySessionTest, ARefusalThatEndsAHostsOwnConnectionStopsTheHost) {
    log::LogCapture log;
    Server host({true, true});
    ASSERT_TRUE(host.Start());
    net::NetClient local(host.clock);
    ClientReplication localReplication(local, host.world);
    // The account and password match the accepted host login above; the differing version string
    // alone brings the refusal.
    NetworkAuthenticatorMMO authenticator(LoginSettings{}, "another build");
    authenticator.loginAccount = "host";
    authenticator.loginPassword = "secret12";
    NetworkManagerMMOClient client(local, localReplication, authenticator);
    std::vector<std::string> popups;
    client.onError = [&](const std::string& text) { popups.push_back(text); };
    bool stopped = false;
    client.stopHost = [&] { stopped = true; };
    client.StartClient();

    ASSERT_TRUE(local.ConnectLocal(host.net));
    // The loop ends as soon as stopHost is called, and after 50 frames at the latest, so a missing
    // call fails the check below instead of hanging.
    for (int i = 0; i < 50 && !stopped; ++i) {
        host.Frame();
        local.Poll();
        client.Update();
    }
    EXPECT_TRUE(stopped);
    ASSERT_FALSE(popups.empty());
    // Only the first popup is compared, since others may follow as the connection ends.
    EXPECT_EQ(popups.front(), "Outdated version! Please download a new version of the game from the app store.");
    EXPECT_TRUE(host.manager->lobby().empty());
}

}  // namespace
}  // namespace dm::test
