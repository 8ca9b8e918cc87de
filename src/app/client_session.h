#pragma once
// ClientSession: one client's connection to one server and what it holds of the world. It connects (over
// ENet, or in-process for a host's own client), keeps its clock in step with the server's, runs the lobby
// through the client's connection manager (login, the character list, creation, selection) and keeps the
// client's copies of the world it observes; Frame() runs one client frame. A session lives for one
// connection: once it is Offline, make a new one to connect again.
//
// A pure client has a world of its own, handing out its local ids from kFirstClientLocalId, whose clock
// is the estimate of the server's time; its frames start when that clock has its first sample. A host's
// own client shares the server's world instead: no copies, its commands run directly.
//
// The session draws nothing: the window faces read its state and its world, and drive it through the
// same calls the quick start (QuickStart) and the bots use.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/net/client_replication.h"
#include "client/net/network_manager_client.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/nav/nav_mesh.h"
#include "engine/net/net_client.h"
#include "engine/net/time_sync.h"
#include "engine/scene/world.h"
#include "protocol/network_authenticator_mmo.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm::app {

class ServerSession;

// Where the client is with its server: the lobby's states, with the connect attempt told apart.
enum class ClientPhase : uint8_t {
    Offline,     // not connected (never, or no more)
    Connecting,  // the transport is connecting
    Handshake,   // the login was sent
    Lobby,       // logged in, a character list arrived
    World,       // this client's player exists in its world
};
const char* Describe(ClientPhase phase);

struct ClientSessionOptions {
    LoginSettings login;
    // The world's navigation mesh, when the caller built it once for many sessions (the bots); otherwise
    // the session loads the world scene's scenery (mesh, obstacles, volumes) from the current content.
    std::shared_ptr<nav::NavMesh> navMesh;
    double connectTimeoutSeconds = 10;
};

class ClientSession {
public:
    // A pure client: the current content must be set (its templates make the copies).
    explicit ClientSession(ClientSessionOptions options = {});
    // A host's own client, sharing `host`'s world; connect it with ConnectLocal.
    ClientSession(ServerSession& host, ClientSessionOptions options = {});
    ~ClientSession();
    ClientSession(const ClientSession&) = delete;
    ClientSession& operator=(const ClientSession&) = delete;

    // The account and password the login sends once connected: set them before the next Frame.
    void SetLogin(const std::string& account, const std::string& password);
    // Starts connecting to HOST or HOST:PORT (the default port when none is given). False, logged, for
    // an address that does not parse or resolve.
    bool Connect(const std::string& address);
    // A host's own client, over the in-process link to its server session.
    bool ConnectLocal();
    // Lobby requests; false when not in the lobby.
    bool CreateCharacter(const std::string& name, int32_t classIndex);
    bool SelectCharacter(int32_t index);
    void Disconnect();

    // One frame: poll, clock, the world's frame (a pure client's), replication, lobby state, flush.
    void Frame();

    // ---- state ----
    ClientPhase phase() const;
    const std::vector<CharacterPreview>& characters() const { return lobby_.characters(); }
    // How many character lists arrived: a creation or deletion brings a new one.
    uint32_t characterListCount() const { return characterLists_; }
    // Every text the popup would show, in order: the server's refusals, then "Disconnected." at the end.
    const std::vector<std::string>& errors() const { return errors_; }
    // This client's player; nullptr outside the world.
    Player* localPlayer() const { return lobby_.localPlayer(); }
    GameWorld& world() const { return *world_; }
    ClientReplication& replication() { return *replication_; }
    NetworkManagerMMOClient& lobby() { return lobby_; }
    // The login half; the login screen writes the account and password into it.
    NetworkAuthenticatorMMO& authenticator() { return authenticator_; }
    net::NetClient& net() { return net_; }
    const net::ServerTimeEstimate& time() const { return time_; }
    bool IsHostClient() const { return host_ != nullptr; }
    // The host whose world this client shares; null for a pure client.
    ServerSession* host() const { return host_; }
    // The classes the server's lobby offers, in the order of their class index.
    static const std::vector<std::string>& ClassNames();

private:
    World* OwnWorld(const ClientSessionOptions& options);

    ClientSessionOptions options_;
    ServerSession* host_ = nullptr;
    MonotonicClock localClock_;
    net::ServerTimeEstimate time_{localClock_};
    Random random_;
    net::NetClient net_{localClock_};
    NetworkAuthenticatorMMO authenticator_;
    // A pure client's own world; a host's client points at the server's.
    std::unique_ptr<World> ownObjects_;
    std::unique_ptr<GameWorld> ownWorld_;
    GameWorld* world_ = nullptr;
    std::unique_ptr<ClientReplication> replication_;
    NetworkManagerMMOClient lobby_;
    bool clockStarted_ = false;
    uint32_t characterLists_ = 0;
    std::vector<std::string> errors_;
};

}  // namespace dm::app
