/*
 * Ties a network client, a clock, a world and the lobby into one session that the caller advances
 * with Frame. A pure client builds its own world and runs it on the estimated server time; a
 * host's client borrows the server's world and leaves its frames to the server. The presence of
 * host_ and ownObjects_ tells the two kinds apart throughout. Callbacks are set before the lobby
 * starts, and they gather the errors and the character list count that callers read.
 */
#include "app/client_session.h"

#include <utility>

#include "app/server_session.h"
#include "content/scene_definition.h"
#include "engine/core/log.h"
#include "engine/net/host_port.h"
#include "server/lobby/network_manager_mmo.h"
#include "server/replication/server_replication.h"
#include "world/scene_loader.h"

namespace dm::app {

const char* Describe(ClientPhase phase) {
    switch (phase) {
        case ClientPhase::Offline: return "offline";
        case ClientPhase::Connecting: return "connecting";
        case ClientPhase::Handshake: return "logging in";
        case ClientPhase::Lobby: return "in the lobby";
        case ClientPhase::World: return "in the world";
    }
    return "?";
}

// The names come from default lobby settings and are built once on first use; a position in the
// list is the class index that CreateCharacter takes.
const std::vector<std::string>& ClientSession::ClassNames() {
    static const std::vector<std::string> names = LobbyClientSettings{}.playerClasses;
    return names;
}

namespace {
// The members below are built in declaration order, so the lobby needs its replication made first.
std::unique_ptr<ClientReplication> MakeReplication(net::NetClient& net, GameWorld& world) {
    return std::make_unique<ClientReplication>(net, world);
}
}  // namespace

// The lambda for world_ also fills ownObjects_ and ownWorld_. That works because both are declared
// before world_ and so are already initialised; declared after it, their own initialisation would
// wipe what the lambda stored.
ClientSession::ClientSession(ClientSessionOptions options)
    : options_(std::move(options)),
      authenticator_(options_.login),
      world_([this] {
          WorldSettings settings;
          settings.firstLocalId = kFirstClientLocalId;
          ownObjects_ = std::make_unique<World>(time_, random_, settings);
          ownWorld_ = std::make_unique<GameWorld>(*ownObjects_, GameWorld::Roles{false, true});
          return ownWorld_.get();
      }()),
      replication_(MakeReplication(net_, *world_)),
      lobby_(net_, *replication_, authenticator_) {
    // A mesh from the caller replaces the whole scene load. Otherwise the scene is looked up by
    // name, and a failed load is logged while the session carries on.
    if (options_.navMesh) {
        world_->SetNavMesh(options_.navMesh);
    } else if (const auto* scenes = SceneDefinition::dict()) {
        if (const SceneDefinition* scene = scenes->FindByName(kWorldScene))
            if (std::string failed = LoadScene(*world_, *scene); !failed.empty()) log::Error("{}", failed);
    }
    time_.Register(net_.Messages());
    lobby_.onError = [this](const std::string& text) { errors_.push_back(text); };
    lobby_.onCharactersAvailable = [this](const CharactersAvailableMsg&) { ++characterLists_; };
    lobby_.StartClient();
}

ClientSession::ClientSession(ServerSession& host, ClientSessionOptions options)
    : options_(std::move(options)),
      host_(&host),
      authenticator_(options_.login),
      world_(&host.world()),
      replication_(MakeReplication(net_, *world_)),
      lobby_(net_, *replication_, authenticator_) {
    // With this set from the start, Frame has no first clock sample to wait for, and ownObjects_
    // stays null for the whole session.
    clockStarted_ = true;  // the server's own clock
    lobby_.onError = [this](const std::string& text) { errors_.push_back(text); };
    lobby_.onCharactersAvailable = [this](const CharactersAvailableMsg&) { ++characterLists_; };
    // A host's client receives no copies: its player is the server's object for its connection.
    lobby_.findLocalPlayer = [this]() -> Player* {
        // The player is looked up anew on each call through the connection's entity, so the result
        // is null before the player exists or once the server has stopped.
        if (host_->localClient() == net::kNoConnection || !host_->IsRunning()) return nullptr;
        return dynamic_cast<Player*>(host_->world().FindEntity(host_->replication().PlayerOf(host_->localClient())));
    };
    lobby_.StartClient();
}

ClientSession::~ClientSession() {
    // The copies go while the replication that made them is still here; a host's world is the server's.
    if (ownObjects_) ownObjects_->Clear();
}

void ClientSession::SetLogin(const std::string& account, const std::string& password) {
    authenticator_.loginAccount = account;
    authenticator_.loginPassword = password;
}

bool ClientSession::Connect(const std::string& address) {
    auto parsed = net::ParseHostPort(address, kDefaultServerPort);
    if (!parsed) {
        log::Error("not a server address: {} (HOST or HOST:PORT)", address);
        return false;
    }
    return net_.Connect(parsed->host, parsed->port, options_.connectTimeoutSeconds);
}

// A pure client has no host, so this returns false without touching the network client.
bool ClientSession::ConnectLocal() { return host_ && net_.ConnectLocal(host_->net()); }

bool ClientSession::CreateCharacter(const std::string& name, int32_t classIndex) {
    return lobby_.RequestCharacterCreate(name, classIndex);
}

bool ClientSession::SelectCharacter(int32_t index) { return lobby_.RequestCharacterSelect(index); }

void ClientSession::Disconnect() { net_.Disconnect(); }

ClientPhase ClientSession::phase() const {
    switch (lobby_.state) {
        case NetworkState::Offline:
            // The lobby has no state for a connect attempt, so its Offline is split by what the
            // transport reports.
            return net_.State() == net::ClientState::Connecting ? ClientPhase::Connecting : ClientPhase::Offline;
        case NetworkState::Handshake: return ClientPhase::Handshake;
        case NetworkState::Lobby: return ClientPhase::Lobby;
        case NetworkState::World: return ClientPhase::World;
    }
    return ClientPhase::Offline;
}

void ClientSession::Frame() {
    net_.Poll();
    if (!host_) {
        if (net::Connection* server = net_.ServerConnection()) time_.Update(*server);
        // Happens once, on the frame that has the first clock sample. Frame time is restarted
        // before the world's first frame, because the clock was not yet in step until then.
        if (!clockStarted_ && time_.IsSynchronized()) {
            ownObjects_->RestartFrameTime();
            clockStarted_ = true;
        }
        // A host's world runs in its server's frame.
        if (clockStarted_) ownObjects_->Frame();
    }
    replication_->Update();
    lobby_.Update();
    net_.Flush();
}

}  // namespace dm::app
