// The manager's hook lists run where features expect them: a creation hook before the first save, so
// what it sets is stored; the others with the connection or message they concern, in order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/hooks.h"
#include "lobby_fixture.h"

namespace dm::test {
namespace {

// The hooks are process-wide; they act only while a test of this file has them switched on.
std::vector<std::string>* events = nullptr;

void RegisterTestHooks() {
    HookRegistry& hooks = Hooks();
    hooks.Register<NetworkManagerMMO, const CharacterCreateMsg&, Player&>(
        "NetworkManagerMMO", "OnServerCharacterCreate_", "OnServerCharacterCreate_Test",
        [](NetworkManagerMMO&, const CharacterCreateMsg& m, Player& p) {
            if (!events) return;
            events->push_back("create " + m.name);
            p.SetGold(250);  // a starter purse, as a feature would give it
        });
    hooks.Register<NetworkManagerMMO, net::ConnectionId>(
        "NetworkManagerMMO", "OnServerConnected_", "OnServerConnected_Test",
        [](NetworkManagerMMO&, net::ConnectionId) {
            if (events) events->push_back("connected");
        });
    hooks.Register<NetworkManagerMMO, const CharacterDeleteMsg&>(
        "NetworkManagerMMO", "OnServerCharacterDelete_", "OnServerCharacterDelete_Test",
        [](NetworkManagerMMO&, const CharacterDeleteMsg& m) {
            if (events) events->push_back("delete " + std::to_string(m.index));
        });
    hooks.Register<NetworkManagerMMO, net::ConnectionId, Player&>(
        "NetworkManagerMMO", "OnPlayerAdded_", "OnPlayerAdded_Test",
        [](NetworkManagerMMO& manager, net::ConnectionId c, Player& p) {
            if (events) events->push_back("added " + p.name() + (manager.PlayerOf(c) == &p ? " as its player" : ""));
        });
    hooks.Register<NetworkManagerMMO, net::ConnectionId>(
        "NetworkManagerMMO", "OnServerDisconnected_", "OnServerDisconnected_Test",
        [](NetworkManagerMMO& manager, net::ConnectionId c) {
            if (events) events->push_back(std::string("disconnected") + (manager.PlayerOf(c) ? " still in the world" : ""));
        });
    hooks.Register<CharactersAvailableMsg, const std::vector<Player*>&>(
        "CharactersAvailableMsg", "Load_", "Load_Test",
        [](CharactersAvailableMsg& list, const std::vector<Player*>& players) {
            if (!events) return;
            std::string line = "list";
            for (size_t i = 0; i < players.size(); ++i)
                line += " " + players[i]->name() + (list.characters[i].name == players[i]->name() ? "" : "(not its row)");
            events->push_back(line);
        });
    for (const char* prefix : {"OnServerStarted_", "OnServerStopped_"})
        hooks.Register<NetworkManagerMMO>("NetworkManagerMMO", prefix, std::string(prefix) + "Test",
                                          [prefix](NetworkManagerMMO&) {
                                              if (events) events->push_back(prefix);
                                          });
}

TEST(LobbyHooksTest, EachListRunsAtItsEventWithWhatItConcerns) {
    RegisterTestHooks();
    std::vector<std::string> seen;
    events = &seen;
    log::LogCapture quiet;
    {
        LobbyServer s;
        LobbyServer::Client c = s.LoggedIn("alice");
        s.Create(c, "Hero");
        s.Create(c, "Spare");
        c.probe->Send(CharacterDeleteMsg{1});
        s.Frames(2);
        s.Select(c, 0);
        // What the creation hook set was in the first save.
        EXPECT_EQ(s.Value("SELECT gold FROM characters WHERE name='Hero'"), "250");
        c.probe->Close();
        s.Frames(2);
    }
    events = nullptr;
    // Each character list runs "Load_" with the characters it lists, in its order.
    EXPECT_EQ(seen, (std::vector<std::string>{"OnServerStarted_", "list", "connected", "create Hero", "list Hero",
                                              "create Spare", "list Hero Spare", "delete 1", "list Hero",
                                              "added Hero as its player", "disconnected still in the world",
                                              "OnServerStopped_"}));
}

}  // namespace
}  // namespace dm::test
