#pragma once
// NetworkManagerMMOClient: the client's side of the connection life cycle, which the login and character
// screens, the quick-start command line and the bots all drive.
//
//   Offline --connected, LoginMsg sent--> Handshake --first character list--> Lobby
//           --the local player exists--> World --connection ended--> Offline
//
// It sends the login as soon as the transport connects (the authenticator's loginAccount and
// loginPassword), keeps the last character list, sends the lobby requests, turns every ErrorMsg (and the
// end of the connection, "Disconnected.") into a text for the popup, and follows the state.
//
// A frame of a client: net.Poll(); world frame; replication.Update(); manager.Update(); draw.
// A host's own client is the same over NetClient::ConnectLocal; since a host's client receives no
// copies, the host tells the manager where its player is (findLocalPlayer).
//
// Hook lists of class "NetworkManagerMMOClient" (engine/core/hooks.h), with the manager as Self:
//   "OnBegin_"                      ()                              at construction
//   "OnClientStarted_"              ()                              end of StartClient
//   "OnClientConnected_"            (net::Connection&)              logged in, before asking for anything
//   "OnClientCharactersAvailable_"  (const CharactersAvailableMsg&) after a character list was taken in
//   "OnClientDisconnected_"         ()                              after the connection ended
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/net_client.h"
#include "protocol/lobby_messages.h"
#include "world/character_classes.h"

namespace dm {

class ClientReplication;
class NetworkAuthenticatorMMO;
class Player;

enum class NetworkState : uint8_t { Offline = 0, Handshake = 1, Lobby = 2, World = 3 };
const char* Describe(NetworkState state);

// One entry of the login screen's server list.
struct ServerInfo {
    std::string name;
    std::string ip;
};

struct LobbyClientSettings {
    std::vector<ServerInfo> serverList = {{"Local", "127.0.0.1"}};
    // The create screen checks names before sending; the server has the last word.
    int32_t characterLimit = 4;
    int32_t characterNameMaxLength = 16;
    // The class names in the server's order (classIndex is a position in it).
    std::vector<std::string> playerClasses{character_classes::kAll.begin(), character_classes::kAll.end()};
};

class NetworkManagerMMOClient {
public:
    using Settings = LobbyClientSettings;

    // Sets `client`'s onConnected and onDisconnected (callbacks set there before run after the
    // manager's own). All three must outlive the manager. Runs "OnBegin_".
    NetworkManagerMMOClient(net::NetClient& client, ClientReplication& replication,
                            NetworkAuthenticatorMMO& authenticator, Settings settings = {});
    ~NetworkManagerMMOClient();
    NetworkManagerMMOClient(const NetworkManagerMMOClient&) = delete;
    NetworkManagerMMOClient& operator=(const NetworkManagerMMOClient&) = delete;

    // Registers the ErrorMsg handler (no login needed), the CharactersAvailableMsg handler (login
    // needed) and the authenticator's LoginSuccessMsg handler, then runs "OnClientStarted_". Once per
    // NetClient: later calls do nothing.
    void StartClient();
    // Once per frame after the world's: World as soon as the local player exists.
    void Update();

    // ---- what the screens read ----
    NetworkState state = NetworkState::Offline;
    // The client is connecting or logging in: the transport is busy and no character list came yet.
    bool IsConnecting() const;
    bool IsLoggedIn() const { return loggedIn_; }
    // The last character list; none before the first.
    std::optional<CharactersAvailableMsg> charactersAvailableMsg;
    const std::vector<CharacterPreview>& characters() const;
    // The chosen character preview, -1 for none; cleared by every new list.
    int32_t selection = -1;
    // This client's player once it is in the world; nullptr before.
    Player* localPlayer() const;
    bool IsAllowedCharacterName(const std::string& name) const;

    // ---- requests (false when not in the lobby or not sent) ----
    bool RequestCharacterCreate(const std::string& name, int32_t classIndex);
    bool RequestCharacterDelete(int32_t index);
    // Asks the server to put the character at `index` into the world.
    bool RequestCharacterSelect(int32_t index);

    // ---- what the program plugs in ----
    // Shows a text in the popup (server refusals, "Disconnected."). Logged in any case.
    std::function<void(const std::string&)> onError;
    // A new character list was taken in (after the hooks): the character screen rebuilds its previews.
    std::function<void(const CharactersAvailableMsg&)> onCharactersAvailable;
    // On a host: stops the host's server after an error that ends the connection.
    std::function<void()> stopHost;
    // On a host: the host's own player, which the server side knows (its replication's PlayerOf for the
    // local connection). Unset: the copy the server spawned as this client's own.
    std::function<Player*()> findLocalPlayer;

    Settings settings;

private:
    void OnClientConnect(net::Connection& server);
    void OnClientLoggedIn(net::Connection& server);
    void OnClientCharactersAvailable(const CharactersAvailableMsg& message);
    void OnClientError(const ErrorMsg& message);
    void OnClientDisconnect();
    void ShowPopup(const std::string& text);

    net::NetClient& client_;
    ClientReplication& replication_;
    NetworkAuthenticatorMMO& authenticator_;
    bool started_ = false;
    bool loggedIn_ = false;
};

}  // namespace dm
