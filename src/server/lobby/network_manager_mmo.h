#pragma once
// NetworkManagerMMO: the server's side of the connection life cycle around the game world.
//
// It keeps the lobby (logged-in connections without a character in the world), answers the lobby
// messages (the character list, create, delete, and the selection, which is the add-player request with
// the character's index into the list that connection was sent), puts the selected character into the
// world, saves every online character every saveInterval seconds, and saves and removes a character
// after its connection ended, once the combat-logout delay has passed. Those saves are queued for the
// database's writer thread (the frame never waits for SQLite); a lobby request of an account whose save
// is still queued is refused until it is written, since the file does not hold that account's latest
// rows yet.
//
// The caller owns the loop: the manager gets the transport, the world, the database and the replication
// by reference and does all its work inside NetServer::Poll (messages, connects, disconnects) and the
// world's timers (the save, the delayed disconnects). A frame of a server:
//     net.Poll();  world frame (runs the timers);  networking.Update() (ServerNetworking, which runs
//     the replication's Update);  net.Flush();
// Start with StartServer() before the first Poll; StopServer() before closing the database.
//
// Hook lists of class "NetworkManagerMMO" (engine/core/hooks.h), all with the manager as Self:
//   "OnBegin_"                  ()                       at construction
//   "OnServerStarted_"          ()                       end of StartServer
//   "OnServerStopped_"          ()                       end of StopServer
//   "OnServerConnected_"        (net::ConnectionId)      after the first character list was sent
//   "OnServerCharacterCreate_"  (const CharacterCreateMsg&, Player&)  a new character, before its first save
//   "OnServerCharacterDelete_"  (const CharacterDeleteMsg&)           after a deletion
//   "OnPlayerAdded_"            (net::ConnectionId, Player&)          after a character entered the world
//   "OnServerDisconnected_"     (net::ConnectionId)      after the disconnect save
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/timers.h"
#include "engine/net/net_server.h"
#include "server/database/database_result.h"
#include "server/lobby/login_throttle.h"
#include "protocol/lobby_messages.h"
#include "world/character_classes.h"

namespace dm {

class CharacterTemplate;
class Database;
class GameWorld;
class NetworkAuthenticatorMMO;
class Player;
class ServerReplication;
struct StartPosition;

struct LobbySettings {
    // How long after its last hit dealt or taken a leaving character stays in the world.
    float combatLogoutDelay = 5;
    int32_t characterLimit = 4;
    int32_t characterNameMaxLength = 16;
    // Seconds between two saves of every online character; the first comes this long after the start.
    float saveInterval = 60;
    // How long StopServer keeps trying to save the characters in the world before it gives up on them.
    double stopSaveSeconds = 30;
    // The spawnable templates, in order; the character classes are those that make players. The login
    // screen expects this order.
    std::vector<std::string> spawnableTemplates{character_classes::kAll.begin(), character_classes::kAll.end()};
    // Delays after failed logins and the new accounts an address may register (LoginThrottle).
    LoginLimits loginLimits;
};

class NetworkManagerMMO {
public:
    // The class name of its hook lists.
    static constexpr char kClassName[] = "NetworkManagerMMO";
    using Settings = LobbySettings;

    // Sets `server`'s onConnected and onDisconnected (a callback set there before runs after the
    // manager's own) and `replication`'s onAddPlayer; the destructor clears all three. All five must
    // outlive the manager. Runs "OnBegin_".
    NetworkManagerMMO(net::NetServer& server, GameWorld& world, Database& database, ServerReplication& replication,
                      NetworkAuthenticatorMMO& authenticator, Settings settings = {});
    ~NetworkManagerMMO();
    NetworkManagerMMO(const NetworkManagerMMO&) = delete;
    NetworkManagerMMO& operator=(const NetworkManagerMMO&) = delete;

    // Connects the database, registers the create and delete handlers (login needed) and the
    // authenticator's login handler, starts the periodic save and runs "OnServerStarted_". False, with
    // the database's reason logged, when the database does not open: nothing is registered then.
    bool StartServer();
    // Logs "OnStopServer", stops the periodic save, saves every character in the world as offline (those
    // waiting out their logout delay included), and runs "OnServerStopped_". A save that fails is tried
    // again until settings.stopSaveSeconds have passed. Connections that end later are not saved again.
    // Does not close the transport or the database: the caller does, after this. The number of
    // characters that could not be saved (0 when all were, or when the server was not running).
    size_t StopServer();
    bool IsRunning() const { return running_; }

    // ---- what the login and the handlers use ----
    bool IsAllowedCharacterName(const std::string& name) const;
    // An account is logged in while a lobby entry or a player in the world (leaving ones included) has it.
    bool AccountLoggedIn(const std::string& account) const;
    // Sends ErrorMsg; with `disconnect` the connection is also closed once the message has gone out.
    void ServerSendError(net::Connection& connection, const std::string& text, bool disconnect);
    // The login succeeded: the connection joins the lobby (the authenticator marks it logged in).
    void EnterLobby(net::Connection& connection, const std::string& account);
    // After the login: the character list, then "OnServerConnected_".
    void OnServerConnect(net::Connection& connection);

    // The character classes: the spawnable templates that make players, in the spawnable order.
    std::vector<const CharacterTemplate*> GetPlayerClasses() const;
    // The first start position marked for the class, otherwise the next of all start positions in turn;
    // nullptr when the world has none.
    const StartPosition* GetStartPositionFor(const std::string& className);
    CharactersAvailableMsg MakeCharactersAvailableMessage(const std::string& account);
    // The periodic save: every online character in one transaction, queued for the database's writer
    // thread and logged as "saved N player(s)" once it is in the file.
    void SavePlayers();
    // The periodic saves (and those an operator asked for) that reached the file, and how long they took
    // from being recorded to being committed.
    struct SaveStats {
        uint64_t saves = 0;
        double lastSeconds = 0;
        double totalSeconds = 0;
    };
    const SaveStats& saveStats() const { return *saveStats_; }
    // What a lobby request of an account whose last save is still being written is told.
    static constexpr const char* kStillSaving = "your last save is still being written, try again in a moment";
    // What a login or a lobby request is told when the database, not the player, is the reason.
    static constexpr const char* kServerCannotSave = "The server cannot save right now; try again later";

    // ---- the database file (network_manager_file_watch.cpp) ----
    // Whether the database can take what a login or a lobby request writes now: the path still names the
    // file held open and it is writable (Database::CheckFile), and the writer is not failing. A change
    // either way is logged; the failure says why.
    DbStatus DatabaseUsable();
    // While the database file is not usable, logins and lobby requests are refused; the players in the
    // world stay and are saved once it is back.
    bool LoginsPaused() const { return !fileProblem_.empty(); }
    // StopServer found the file gone or replaced and could not put the characters into the path's file:
    // a face exits non-zero then, even when no character was online.
    bool DatabaseLostAtStop() const { return databaseLostAtStop_; }

    // ---- the handlers (public for tests that drive them without a socket) ----
    void OnServerCharacterCreate(net::Connection& connection, const CharacterCreateMsg& message);
    void OnServerCharacterDelete(net::Connection& connection, const CharacterDeleteMsg& message);
    void OnServerAddPlayer(net::Connection& connection, int32_t characterIndex);
    void OnServerDisconnect(net::ConnectionId connection);

    // ---- state ----
    // Logged-in connections without a character in the world, with their account.
    const std::unordered_map<net::ConnectionId, std::string>& lobby() const { return lobby_; }
    // The character a connection brought into the world; nullptr when it has none (or it was removed).
    Player* PlayerOf(net::ConnectionId connection) const;
    Database& database() { return database_; }
    GameWorld& world() { return world_; }
    net::NetServer& server() { return server_; }
    LoginThrottle& loginThrottle() { return loginThrottle_; }
    NetworkAuthenticatorMMO& authenticator() { return authenticator_; }

    Settings settings;

private:
    // A connection whose character is in the world, or waiting out its logout delay.
    struct InWorld {
        ObjectId player = kNoObject;
        std::string account;
        bool leaving = false;
    };
    const std::string* AccountOf(net::ConnectionId connection) const;
    std::unique_ptr<Player> BuildNewCharacter(const CharacterTemplate& classTemplate, const std::string& name,
                                              const std::string& account);
    void FinishDisconnect(net::ConnectionId connection);
    // The save at stop, tried again until it succeeds or the time is up; the characters not saved.
    size_t SaveBeforeStop(const std::vector<Player*>& players);
    // The list of the account's characters that load; `shown`, when given, gets their names in order.
    CharactersAvailableMsg MakeCharacterList(const std::string& account, std::vector<std::string>* shown);
    // Sends the list and remembers it as the one this connection's indices refer to.
    void SendCharacterList(net::Connection& connection, const std::string& account);
    // The character at `index` of the list the connection was shown, when it is still the account's;
    // else nullptr with the refusal's text in `failure` (empty: the database failed, and logged why).
    const std::string* ShownCharacter(net::ConnectionId connection, const std::string& account, int32_t index,
                                      std::string* failure);
    // At the periodic save and before a login: the file's check, logged loudly while it fails.
    void WatchDatabaseFile();
    // At stop: when the path no longer names the held file, the characters go into the path's file.
    void ReturnDatabaseToPath();
    // A selection that failed on the server's side: the client hears it and gets its list again.
    void RefuseSelection(net::Connection& connection, const std::string& account);

    net::NetServer& server_;
    GameWorld& world_;
    Database& database_;
    ServerReplication& replication_;
    NetworkAuthenticatorMMO& authenticator_;
    LoginThrottle loginThrottle_;

    std::unordered_map<net::ConnectionId, std::string> lobby_;
    // The character names of the list each lobby connection was sent last, in its order: the indices of
    // delete and select mean these.
    std::unordered_map<net::ConnectionId, std::vector<std::string>> shownCharacters_;
    std::unordered_map<net::ConnectionId, InWorld> inWorld_;
    std::unordered_map<net::ConnectionId, TimerId> logoutTimers_;
    std::optional<TimerId> saveTimer_;
    std::optional<TimerId> pollTimer_;
    size_t nextStartPosition_ = 0;
    bool running_ = false;
    bool stopped_ = false;
    std::string fileProblem_;  // what the last check of the database file found; empty: usable
    bool databaseLostAtStop_ = false;
    // Shared with the saves' callbacks, which may run while the database closes.
    std::shared_ptr<SaveStats> saveStats_ = std::make_shared<SaveStats>();
    TimerOwner timerOwner_;
};

}  // namespace dm
