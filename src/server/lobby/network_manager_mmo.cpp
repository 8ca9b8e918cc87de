// The manager's start, stop, connections, periodic save and disconnects. The lobby requests (create,
// delete, select, the character list) are in network_manager_lobby.cpp, the watch over the database file
// in network_manager_file_watch.cpp.
#include "server/lobby/network_manager_mmo.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "server/database/database.h"
#include "protocol/lobby_names.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/replication/server_replication.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {
constexpr const char* kHookClass = NetworkManagerMMO::kClassName;
}  // namespace

NetworkManagerMMO::NetworkManagerMMO(net::NetServer& server, GameWorld& world, Database& database,
                                     ServerReplication& replication, NetworkAuthenticatorMMO& authenticator,
                                     Settings settings_)
    : settings(std::move(settings_)),
      server_(server),
      world_(world),
      database_(database),
      replication_(replication),
      authenticator_(authenticator),
      loginThrottle_(settings.loginLimits) {
    // A trade's exchange is saved as one unit: both characters in one transaction, queued behind every
    // earlier save of either, and the trade ends for them once it is in the file.
    world_.SetSaveTogether([this](const std::vector<Player*>& players, std::function<void()> saved) {
        auto shared = std::make_shared<std::function<void()>>(std::move(saved));
        if (!database_.QueueSaveMany(players, true, [shared](const DbStatus&) { (*shared)(); }).ok()) (*shared)();
    });
    // Coin orders go through the writer thread, so a check never waits for the file on this thread.
    world_.SetCoinOrders([this](const std::string& character,
                                std::function<void(const std::vector<int64_t>&)> credited) {
        database_.QueueCoinOrders(character, std::move(credited));
    });
    auto connected = std::move(server_.onConnected);
    server_.onConnected = [this, connected = std::move(connected)](net::Connection& c) {
        log::Info("connection {} ({}) opened", c.Id(), c.Address());
        if (connected) connected(c);
    };
    auto disconnected = std::move(server_.onDisconnected);
    server_.onDisconnected = [this, disconnected = std::move(disconnected)](net::Connection& c,
                                                                            net::DisconnectReason reason) {
        OnServerDisconnect(c.Id());
        if (disconnected) disconnected(c, reason);
    };
    replication_.onAddPlayer = [this](net::Connection& c, int32_t index) { OnServerAddPlayer(c, index); };
    Hooks().InvokeMany<NetworkManagerMMO>(kHookClass, *this, "OnBegin_");
}

NetworkManagerMMO::~NetworkManagerMMO() {
    // The callbacks refer to this object; the transport and the replication may outlive it.
    server_.onConnected = nullptr;
    server_.onDisconnected = nullptr;
    replication_.onAddPlayer = nullptr;
    world_.SetSaveTogether(nullptr);
    world_.SetCoinOrders(nullptr);
    if (saveTimer_) world_.timers().Cancel(*saveTimer_);
    if (pollTimer_) world_.timers().Cancel(*pollTimer_);
    for (const auto& [connection, timer] : logoutTimers_) world_.timers().Cancel(timer);
}

// ---- start and stop ----

bool NetworkManagerMMO::StartServer() {
    if (running_) return true;
    if (DbStatus status = database_.Connect(); !status.ok()) {
        log::Error("server start: the database did not open: {}", status.error());
        return false;
    }
    net::MessageRegistry& messages = server_.Messages();
    if (!messages.Has(CharacterCreateMsg::kId)) {
        messages.On<CharacterCreateMsg>(
            [this](net::Connection& c, const CharacterCreateMsg& m) { OnServerCharacterCreate(c, m); },
            CharacterCreateMsg::kNeedsLogin);
        messages.On<CharacterDeleteMsg>(
            [this](net::Connection& c, const CharacterDeleteMsg& m) { OnServerCharacterDelete(c, m); },
            CharacterDeleteMsg::kNeedsLogin);
        authenticator_.StartServer(messages, *this);
    }
    const double interval = settings.saveInterval > 0 ? settings.saveInterval : 60.0;
    saveTimer_ = world_.timers().Every(world_.Now(), interval, interval, [this] { SavePlayers(); }, &timerOwner_);
    // What the database's writer finished is logged and acted on in the frame after.
    pollTimer_ = world_.timers().Every(world_.Now(), 0, 0, [this] { database_.Poll(); }, &timerOwner_);
    running_ = true;
    stopped_ = false;
    Hooks().InvokeMany<NetworkManagerMMO>(kHookClass, *this, "OnServerStarted_");
    return true;
}

size_t NetworkManagerMMO::StopServer() {
    if (!running_) return 0;
    log::Info("OnStopServer");
    if (saveTimer_) world_.timers().Cancel(*saveTimer_);
    saveTimer_.reset();
    if (pollTimer_) world_.timers().Cancel(*pollTimer_);
    pollTimer_.reset();
    // Everyone still in the world leaves now, the ones waiting out their delay with the rest.
    for (const auto& [connection, timer] : logoutTimers_) world_.timers().Cancel(timer);
    logoutTimers_.clear();
    std::vector<Player*> players;
    for (const auto& [name, player] : world_.onlinePlayers()) {
        player->StoreAndDismissSummoned();
        players.push_back(player);
    }
    ReturnDatabaseToPath();
    size_t unsaved = SaveBeforeStop(players);
    // Saved, but not where the next start looks: every character counts as lost there.
    if (DbStatus file = database_.CheckFile(); !file) {
        databaseLostAtStop_ = true;
        unsaved = std::max(unsaved, players.size());
        log::Error("stop: the characters are not in {}: {}", database_.databaseFile().string(), file.error());
    }
    running_ = false;
    stopped_ = true;
    Hooks().InvokeMany<NetworkManagerMMO>(kHookClass, *this, "OnServerStopped_");
    return unsaved;
}

size_t NetworkManagerMMO::SaveBeforeStop(const std::vector<Player*>& players) {
    // Whatever is not in the file now is lost with the process: an operator's lock or a full disk is
    // worth waiting out for a while. The game loop has ended, so waiting here stalls nobody. Logouts
    // still in the writer's queue count as much as the characters in the world.
    const size_t count = players.size();
    bool queued = true;
    if (!players.empty())
        queued = database_.QueueSaveMany(players, false, [count](const DbStatus& status) {
                     if (status) log::Info("saved {} player(s)", count);
                 }).ok();
    const auto timeout = std::chrono::duration<double>(std::max(settings.stopSaveSeconds, 0.0));
    size_t unsaved = database_.Flush(std::chrono::duration_cast<std::chrono::steady_clock::duration>(timeout)).size();
    if (!queued) unsaved += count;
    if (unsaved > 0)
        log::Error("the stop gave up saving after {:g} s: {} character(s) were not saved", timeout.count(), unsaved);
    return unsaved;
}

// ---- connections ----

bool NetworkManagerMMO::IsAllowedCharacterName(const std::string& name) const {
    return IsAllowedLobbyName(name, settings.characterNameMaxLength);
}

bool NetworkManagerMMO::AccountLoggedIn(const std::string& account) const {
    for (const auto& [connection, entry] : lobby_)
        if (entry == account) return true;
    for (const auto& [name, player] : world_.onlinePlayers())
        if (player && player->account == account) return true;
    // A character added this frame joins onlinePlayers at its first frame; the account is in the world now.
    for (const auto& [connection, entry] : inWorld_)
        if (entry.account == account) return true;
    return false;
}

void NetworkManagerMMO::ServerSendError(net::Connection& connection, const std::string& text, bool disconnect) {
    connection.Send(ErrorMsg{text, disconnect});
    if (disconnect) connection.Disconnect();
}

void NetworkManagerMMO::EnterLobby(net::Connection& connection, const std::string& account) {
    lobby_[connection.Id()] = account;
}

void NetworkManagerMMO::OnServerConnect(net::Connection& connection) {
    const std::string* account = AccountOf(connection.Id());
    if (!account) return;
    SendCharacterList(connection, *account);
    Hooks().InvokeMany<NetworkManagerMMO, net::ConnectionId>(kHookClass, *this, "OnServerConnected_", connection.Id());
}

const std::string* NetworkManagerMMO::AccountOf(net::ConnectionId connection) const {
    auto it = lobby_.find(connection);
    return it == lobby_.end() ? nullptr : &it->second;
}

Player* NetworkManagerMMO::PlayerOf(net::ConnectionId connection) const {
    auto it = inWorld_.find(connection);
    if (it == inWorld_.end()) return nullptr;
    return dynamic_cast<Player*>(world_.FindEntity(it->second.player));
}

// ---- the periodic save ----

void NetworkManagerMMO::SavePlayers() {
    // Reported at every save while it lasts; the saves go on into the file held open, which the stop
    // copies into the path when the file there is gone.
    WatchDatabaseFile();
    std::vector<Player*> players;
    players.reserve(world_.onlinePlayers().size());
    for (const auto& [name, player] : world_.onlinePlayers()) {
        player->StoreSummonedState();
        players.push_back(player);
    }
    if (players.empty()) return;
    // Recorded now and written by the database's writer thread; one that fails there is tried again
    // until it is in the file.
    const size_t count = players.size();
    const bool held = !fileProblem_.empty();
    const auto recorded = std::chrono::steady_clock::now();
    database_.QueueSaveMany(players, true, [count, held, recorded, stats = saveStats_](const DbStatus& status) {
        if (!status) return;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - recorded).count();
        ++stats->saves;
        stats->lastSeconds = seconds;
        stats->totalSeconds += seconds;
        if (held)
            log::Warning("saved {} player(s) into the database file held open, not the one its path names", count);
        else
            log::Info("saved {} player(s)", count);
    });
}

// ---- disconnects ----

void NetworkManagerMMO::OnServerDisconnect(net::ConnectionId connection) {
    double delay = 0;
    auto it = inWorld_.find(connection);
    if (it != inWorld_.end()) {
        it->second.leaving = true;
        if (Player* player = PlayerOf(connection)) delay = player->remainingLogoutTime();
    }
    if (delay <= 0) {
        FinishDisconnect(connection);
        return;
    }
    logoutTimers_[connection] = world_.timers().After(
        world_.Now(), delay, [this, connection] { FinishDisconnect(connection); }, &timerOwner_);
}

void NetworkManagerMMO::FinishDisconnect(net::ConnectionId connection) {
    logoutTimers_.erase(connection);
    if (Player* player = PlayerOf(connection); player && !stopped_) {
        // (After StopServer everyone was saved as offline already, and the database may be closing.)
        // The save is recorded now and committed by the writer, which tries again until it is in the
        // file; the character can leave the world at once. The account's next load waits for it.
        player->StoreAndDismissSummoned();
        const std::string name = player->name();
        const DbStatus queued = database_.QueueSave(*player, false, [name](const DbStatus& status) {
            if (status)
                log::Info("saved:{}", name);
            else
                log::Error("the logout save of {} was not written", name);
        });
        if (!queued.ok()) {
            // Removing the character now would lose everything since the last periodic save; it stays in
            // the world (and in the periodic save) and leaves at the next try.
            const double retry = settings.saveInterval > 0 ? settings.saveInterval : 60.0;
            logoutTimers_[connection] = world_.timers().After(
                world_.Now(), retry, [this, connection] { FinishDisconnect(connection); }, &timerOwner_);
            return;
        }
    }
    Hooks().InvokeMany<NetworkManagerMMO, net::ConnectionId>(kHookClass, *this, "OnServerDisconnected_", connection);
    lobby_.erase(connection);
    shownCharacters_.erase(connection);
    if (auto it = inWorld_.find(connection); it != inWorld_.end()) {
        world_.objects().Destroy(it->second.player);
        inWorld_.erase(it);
    }
}

}  // namespace dm
