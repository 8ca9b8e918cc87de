#include "app/client_session.h"

#include <chrono>
#include <string>
#include <thread>
#include <utility>

#include "app/server_session.h"
#include "areas/narrative.h"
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

const std::vector<std::string>& ClientSession::ClassNames() {
    static const std::vector<std::string> names = LobbyClientSettings{}.playerClasses;
    return names;
}

namespace {
// The members below are built in declaration order, so the lobby needs its replication made first.
std::unique_ptr<ClientReplication> MakeReplication(net::NetClient& net, GameWorld& world) {
    return std::make_unique<ClientReplication>(net, world);
}

// The story texts the server sends at a level arrive on the scene's narrative, which a session that
// shares a mesh instead of loading the scene would lack: the call would find no receiver and the client
// would close the connection at the first story level.
void PlaceSceneNarrative(GameWorld& world, const SceneDefinition& scene) {
    for (const auto& placed : scene.objects)
        if (const auto* story = dynamic_cast<const NarrativeTemplate*>(placed.objectTemplate.Get()))
            world.Instantiate(*story, placed.position, Quaternion::Euler(0, placed.yaw, 0));
}
}  // namespace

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
    if (options_.navMesh) {
        world_->SetNavMesh(options_.navMesh);
        if (const auto* scenes = SceneDefinition::dict())
            if (const SceneDefinition* scene = scenes->FindByName(kWorldScene)) PlaceSceneNarrative(*world_, *scene);
    } else if (const auto* scenes = SceneDefinition::dict()) {
        if (const SceneDefinition* scene = scenes->FindByName(kWorldScene))
            if (std::string failed = LoadScene(*world_, *scene); !failed.empty()) log::Error("{}", failed);
    }
    time_.Register(net_.Messages());
    net_.SetPeerTimeouts(options_.peerTimeouts);
    lobby_.onError = [this](const std::string& text) { NoticeError(text); };
    lobby_.onCharactersAvailable = [this](const CharactersAvailableMsg&) { ++characterLists_; };
    // Ahead of the lobby's own: a loss that will be reconnected shows no "Disconnected.".
    auto lobbyEnd = std::move(net_.onDisconnected);
    net_.onDisconnected = [this, lobbyEnd = std::move(lobbyEnd)](net::DisconnectReason reason) {
        NoticeEnd(reason);
        if (lobbyEnd) lobbyEnd(reason);
    };
    lobby_.StartClient();
}

ClientSession::ClientSession(ServerSession& host, ClientSessionOptions options)
    : options_(std::move(options)),
      host_(&host),
      authenticator_(options_.login),
      world_(&host.world()),
      replication_(MakeReplication(net_, *world_)),
      lobby_(net_, *replication_, authenticator_) {
    clockStarted_ = true;  // the server's own clock
    lobby_.onError = [this](const std::string& text) { errors_.push_back(text); };
    lobby_.onCharactersAvailable = [this](const CharactersAvailableMsg&) { ++characterLists_; };
    // A host's client receives no copies: its player is the server's object for its connection.
    lobby_.findLocalPlayer = [this]() -> Player* {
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
    serverHost_ = parsed->host;
    port_ = parsed->port;
    leaving_ = false;
    return net_.Connect(parsed->host, parsed->port, options_.connectTimeoutSeconds);
}

bool ClientSession::ConnectLocal() { return host_ && net_.ConnectLocal(host_->net()); }

bool ClientSession::CreateCharacter(const std::string& name, int32_t classIndex) {
    return lobby_.RequestCharacterCreate(name, classIndex);
}

bool ClientSession::SelectCharacter(int32_t index) { return lobby_.RequestCharacterSelect(index); }

void ClientSession::Disconnect() {
    leaving_ = true;
    reconnecting_ = false;
    net_.Disconnect();
}

void ClientSession::DisconnectAndWait() {
    Disconnect();
    const double until = localClock_.Now() + net::NetClient::kDisconnectGraceSeconds + 0.5;
    while (net_.State() != net::ClientState::Disconnected && localClock_.Now() < until) {
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// ---- reconnecting ----

void ClientSession::NoticeEnd(net::DisconnectReason reason) {
    if (host_ || leaving_ || !options_.reconnect.enabled) return;
    if (reconnecting_) {
        // An attempt ended: refused for now, or lost again on the way in.
        selectSent_ = false;
        nextAttempt_ = localClock_.Now() + options_.reconnect.retrySeconds;
        return;
    }
    // Only a connection that went silent comes back by itself: the server sending us away, or stopping,
    // is its word. In the world it comes back with the character; on the way in (the login sent and not
    // answered: a handshake the server never completed) it only logs in again.
    if (reason != net::DisconnectReason::Lost) return;
    const bool inWorld = lobby_.state == NetworkState::World && !character_.empty();
    if (!inWorld && lobby_.state != NetworkState::Handshake) return;
    if (!inWorld) character_.clear();
    log::Warning("the connection to the server was lost; reconnecting{}", inWorld ? " as " + character_ : "");
    reconnecting_ = true;
    selectSent_ = false;
    attempts_ = 0;
    lostAt_ = localClock_.Now();
    nextAttempt_ = lostAt_;
}

void ClientSession::NoticeError(const std::string& text) {
    if (!reconnecting_) {
        errors_.push_back(text);
        return;
    }
    // Refusals that pass: the old session is still ending, or the server cannot take logins for a moment.
    const bool passes = text == "Already logged in" || text == "Disconnected." ||
                        text.find("try again later") != std::string::npos;
    if (passes) {
        log::Info("reconnecting: {}; trying again", text);
        return;
    }
    GiveUpReconnecting(text);
}

void ClientSession::GiveUpReconnecting(const std::string& why) {
    log::Warning("gave up reconnecting: {}", why);
    reconnecting_ = false;
    if (why != "Disconnected.") errors_.push_back(why);
    leaving_ = true;
    // A connection still up says "Disconnected." itself when it ends (the lobby's popup).
    const bool up = net_.State() == net::ClientState::Connected || net_.State() == net::ClientState::Disconnecting;
    if (!up) errors_.push_back("Disconnected.");
    net_.Disconnect();
}

void ClientSession::Reconnect() {
    const double now = localClock_.Now();
    if (lobby_.state == NetworkState::World) {
        reconnecting_ = false;
        ++reconnects_;
        log::Info("reconnected as {} after {:.1f} s ({} attempt(s))", character_, now - lostAt_, attempts_);
        return;
    }
    if (character_.empty() && lobby_.state == NetworkState::Lobby) {
        reconnecting_ = false;  // logged in: the rest is the caller's, as at the first login
        log::Info("logged in again after {:.1f} s ({} attempt(s))", now - lostAt_, attempts_);
        return;
    }
    if (now - lostAt_ > options_.reconnect.giveUpSeconds) {
        GiveUpReconnecting("no way back to the server within " +
                           std::to_string(static_cast<int>(options_.reconnect.giveUpSeconds)) + " s");
        return;
    }
    if (net_.State() == net::ClientState::Disconnected) {
        if (now < nextAttempt_) return;
        ++attempts_;
        nextAttempt_ = now + options_.reconnect.retrySeconds;
        if (!net_.Connect(serverHost_, port_, options_.connectTimeoutSeconds))
            GiveUpReconnecting("cannot connect to " + serverHost_);
        return;
    }
    if (lobby_.state == NetworkState::Lobby && !selectSent_) {
        const auto& list = lobby_.characters();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].name != character_) continue;
            selectSent_ = SelectCharacter(static_cast<int32_t>(i));
            return;
        }
        GiveUpReconnecting(character_ + " is no longer on the account");
    }
}

ClientPhase ClientSession::phase() const {
    switch (lobby_.state) {
        case NetworkState::Offline:
            return net_.State() == net::ClientState::Connecting || reconnecting_ ? ClientPhase::Connecting
                                                                                 : ClientPhase::Offline;
        case NetworkState::Handshake: return ClientPhase::Handshake;
        case NetworkState::Lobby: return ClientPhase::Lobby;
        case NetworkState::World: return ClientPhase::World;
    }
    return ClientPhase::Offline;
}

void ClientSession::Frame() {
    net_.Poll();
    if (!host_) {
        replication_->ApplyArrivedMovement();
        if (net::Connection* server = net_.ServerConnection()) time_.Update(*server);
        if (!clockStarted_ && time_.IsSynchronized()) {
            ownObjects_->RestartFrameTime();
            clockStarted_ = true;
        }
        // A host's world runs in its server's frame.
        if (clockStarted_) ownObjects_->Frame();
    }
    replication_->Update();
    lobby_.Update();
    if (reconnecting_) Reconnect();
    if (lobby_.state == NetworkState::World)
        if (const Player* me = localPlayer(); me && me->name() != character_) character_ = me->name();
    net_.Flush();
}

}  // namespace dm::app
