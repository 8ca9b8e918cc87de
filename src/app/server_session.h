#pragma once
// ServerSession: one world served. Start() loads and checks the content, loads the world scene, connects
// the database, opens the UDP port (or none, for tests and a host that plays alone) and starts the lobby;
// Frame() runs one server frame; Stop() saves every online character and closes everything. The
// dedicated server face runs one of these in its loop; a host runs one with its own client beside it
// (HostSession). Nothing here draws or knows a window.
//
// A frame, in this order:
//   1. the transport is polled: connects, login and lobby messages, commands, disconnects;
//   2. the world's frame: due timers (the periodic save, delayed logouts, recovery ticks), fixed steps,
//      entity updates, late updates, the destroy pass;
//   3. interest and replication: observers from the grid, deltas, spawns;
//   4. the transport is flushed, so the frame's messages leave now.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/net/net_server.h"
#include "engine/scene/world.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/client_budgets.h"
#include "world/game_world.h"

namespace dm {
class Content;
class Database;
class ServerNetworking;
class ServerReplication;
}  // namespace dm

namespace dm::app {

// The UDP port a dedicated server listens on when none is given.
inline constexpr uint16_t kDefaultServerPort = 7777;
// The scene every server serves.
inline constexpr const char* kWorldScene = "Drossmoor";
// The exit status of a server or host that stopped but could not save every character
// (docs/operations.md lists them all).
inline constexpr int kExitNotSaved = 4;

struct ServerSessionOptions {
    std::string contentDir;                // empty: DefaultContentDir()
    std::filesystem::path databaseFile;    // empty: Database::DefaultFile()
    std::optional<uint16_t> port;          // none: no socket; 0: any free port (read it from Port())
    std::string bindAddress;               // empty: every interface
    size_t maxConnections = 4000;
    // Seconds what a client is sent may wait (net::ServerOptions::sendInterval), so that the changes of
    // several frames share a datagram.
    double sendInterval = 0.05;
    // What one client may cost the server (net::ServerOptions; docs/operations.md lists them): its
    // message budgets, the messages handled per frame, the login deadline, the connections per address
    // and the unsent bytes a client may have waiting. The delays after failed logins and the new
    // accounts per address are lobby.loginLimits.
    net::ReceiveLimits receive = ClientReceiveLimits();
    size_t messagesPerFrame = 4096;
    double loginDeadline = 10;
    size_t connectionsPerAddress = 32;
    size_t unsentCeiling = 16 * 1024 * 1024;
    // The socket's kernel buffers (net::ServerOptions::socketBufferBytes): a thousand clients send about
    // 500 datagrams a frame, which ENet's 256 KiB holds for one frame only; this holds the datagrams of
    // about ten, so that a slow frame drops none.
    size_t socketBufferBytes = 4 * 1024 * 1024;
    // Connect attempts (over every address, from one address; their burst is twice the rate) and the
    // seconds a peer that has not completed ENet's handshake is kept (net::ConnectGateOptions).
    net::ConnectGateOptions connects{{200, 400}, {10, 20}, 1.5, 10};
    GameWorld::Roles roles{true, false};  // a host is {true, true}
    LobbySettings lobby;
    LoginSettings login;
};

class ServerSession {
public:
    explicit ServerSession(ServerSessionOptions options);
    // Stops first when Start succeeded and Stop was not called.
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    // Empty on success, else every reason it did not start, one per line (the content's errors, the
    // scene, the database, the port). Nothing is left half started: a failed Start may be followed by
    // destruction only.
    std::string Start();
    void Frame();
    // Saves every character in the world as offline (trying again for lobby.stopSaveSeconds when the save
    // fails), disconnects every client, closes the database. Idempotent.
    void Stop();
    // After Stop: how many characters in the world could not be saved (their progress since their last
    // save is lost). A face exits with kExitNotSaved then.
    size_t UnsavedAtStop() const { return unsavedAtStop_; }
    // After Stop: the database file was gone or replaced and the characters could not be written into
    // the file its path names (a face exits with kExitNotSaved then too).
    bool DatabaseLostAtStop() const { return manager_ && manager_->DatabaseLostAtStop(); }
    bool IsRunning() const { return running_; }

    // ---- what faces, hosts and tests use ----
    GameWorld& world() { return *world_; }
    World& objects() { return *objects_; }
    const Clock& clock() const { return clock_; }
    net::NetServer& net() { return net_; }
    ServerReplication& replication() { return *replication_; }
    ServerNetworking& networking() { return *networking_; }
    NetworkManagerMMO& manager() { return *manager_; }
    NetworkAuthenticatorMMO& authenticator() { return authenticator_; }
    Database& database() { return *database_; }
    const ServerSessionOptions& options() const { return options_; }
    // The UDP port listened on; 0 without a socket.
    uint16_t Port() const { return net_.Port(); }
    size_t PlayersOnline() const;

    // A host's own client connects through this link; the replication and the interest grid treat the
    // connection it makes as the host's (sent nothing, sharing the world).
    void MarkLocalClient(net::ConnectionId id);
    // The host's own client's connection; kNoConnection when there is none.
    net::ConnectionId localClient() const { return localClient_; }

private:
    std::string LoadContentAndScene();

    ServerSessionOptions options_;
    MonotonicClock clock_;
    Random random_;
    std::unique_ptr<World> objects_;
    std::unique_ptr<GameWorld> world_;
    std::shared_ptr<Content> content_;
    net::NetServer net_;
    std::unique_ptr<ServerReplication> replication_;
    std::unique_ptr<ServerNetworking> networking_;
    std::unique_ptr<Database> database_;
    NetworkAuthenticatorMMO authenticator_;
    std::unique_ptr<NetworkManagerMMO> manager_;
    net::ConnectionId localClient_ = net::kNoConnection;
    bool running_ = false;
    bool stopped_ = false;
    size_t unsavedAtStop_ = 0;
};

}  // namespace dm::app
