#pragma once
// A real server (database, lobby, replication) and real clients in one process: the server's half as
// the dedicated server wires it, a client's half with its own world of copies, and a pump that runs both.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "client/net/client_replication.h"
#include "client/net/network_manager_client.h"
#include "content/content.h"
#include "content/content_families.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/net/net_client.h"
#include "engine/net/net_server.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/database/database.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/server_replication.h"
#include "support/lobby_content.h"
#include "support/temp_dir.h"
#include "world/character_template.h"
#include "world/player/player.h"

namespace dm::test {

// The server's half, as the dedicated server wires it.
struct Server {
    explicit Server(GameWorld::Roles roles = {true, false}) : world(objects, roles) {
        SetCurrentContent(LobbyContent());
        world.startPositions() = {{{3, 0, 4}, ""}};
    }
    ~Server() {
        if (manager) manager->StopServer();
        net.Stop();
        manager.reset();
        objects.Clear();
    }
    // Callbacks set on `net` before this stay, called after the manager's own.
    bool Start(LobbySettings settings = {}) {
        manager =
            std::make_unique<NetworkManagerMMO>(net, world, database, replication, authenticator, std::move(settings));
        return manager->StartServer();
    }
    void Frame() {
        net.Poll();
        clock.Advance(0.02);
        objects.Frame();
        replication.Update();
        net.Flush();
    }

    TempDir dir;
    ManualClock clock;
    Random random{1};
    World objects{clock, random};
    GameWorld world;
    Database database{world, dir.Path() / "Database.sqlite"};
    net::NetServer net;
    ServerReplication replication{net, world};
    NetworkAuthenticatorMMO authenticator;
    std::unique_ptr<NetworkManagerMMO> manager;
};

// A client's half: its own world of copies.
struct Client {
    explicit Client(const Clock& netClock, const std::string& account, const std::string& password)
        : net(netClock) {
        authenticator.loginAccount = account;
        authenticator.loginPassword = password;
        manager.onError = [this](const std::string& text) { popups.push_back(text); };
        manager.StartClient();
    }
    ~Client() { objects.Clear(); }
    void Frame() {
        net.Poll();
        clock.Advance(0.02);
        objects.Frame();
        replication.Update();
        manager.Update();
    }

    ManualClock clock;
    Random random{2};
    World objects{clock, random, WorldSettings{.firstLocalId = kFirstClientLocalId}};
    GameWorld world{objects, {false, true}};
    net::NetClient net;
    ClientReplication replication{net, world};
    NetworkAuthenticatorMMO authenticator;
    NetworkManagerMMOClient manager{net, replication, authenticator};
    std::vector<std::string> popups;
};

// Runs both halves until `done` (or a deadline that only bounds a failing test).
inline bool Pump(Server& server, const std::vector<Client*>& clients, const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        server.Frame();
        for (Client* c : clients) c->Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Connects `client`, creates the account's first character `character` and enters the world with it,
// pumping `all` (the client among them) meanwhile; false at the first step that did not happen in time.
inline bool EnterWithNewCharacter(Server& server, Client& client, const std::string& character,
                                  const std::vector<Client*>& all) {
    if (!client.net.Connect("127.0.0.1", server.net.Port())) return false;
    if (!Pump(server, all, [&] { return client.manager.state == NetworkState::Lobby; })) return false;
    if (!client.manager.RequestCharacterCreate(character, 0)) return false;
    if (!Pump(server, all, [&] { return client.manager.characters().size() == 1; })) return false;
    if (!client.manager.RequestCharacterSelect(0)) return false;
    return Pump(server, all, [&] { return client.manager.state == NetworkState::World; });
}

}  // namespace dm::test
