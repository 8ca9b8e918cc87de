/*
 * Tracks a client's way from login through the lobby into the world and gives the screens what
 * they show. Construction hooks into the connection callbacks, and StartClient adds the message
 * handlers and the authenticator. Connecting moves the state to Handshake, a character list to
 * Lobby, and Update to World once a local player is found; a disconnect resets it. Hooks run after
 * the manager's own fields are updated, so they see the new state.
 */
#include "client/net/network_manager_client.h"

#include <utility>

#include "client/net/client_replication.h"
#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "protocol/lobby_names.h"
#include "protocol/network_authenticator_mmo.h"
#include "world/player/player.h"

namespace dm {

namespace {
constexpr const char* kHookClass = "NetworkManagerMMOClient";
}  // namespace

const char* Describe(NetworkState state) {
    switch (state) {
        case NetworkState::Offline: return "Offline";
        case NetworkState::Handshake: return "Handshake";
        case NetworkState::Lobby: return "Lobby";
        case NetworkState::World: return "World";
    }
    // Reached only by a value outside the enumerators; without a default, compilers can warn when
    // a new state lacks a case.
    return "?";
}

NetworkManagerMMOClient::NetworkManagerMMOClient(net::NetClient& client, ClientReplication& replication,
                                                 NetworkAuthenticatorMMO& authenticator, Settings settings_)
    : settings(std::move(settings_)), client_(client), replication_(replication), authenticator_(authenticator) {
    // The callback set before is moved into the new one. Assigning client_.onConnected later would
    // replace the whole chain and cut the manager off.
    auto connected = std::move(client_.onConnected);
    client_.onConnected = [this, connected = std::move(connected)](net::Connection& server) {
        OnClientConnect(server);
        if (connected) connected(server);
    };
    auto disconnected = std::move(client_.onDisconnected);
    client_.onDisconnected = [this, disconnected = std::move(disconnected)](net::DisconnectReason reason) {
        OnClientDisconnect();
        if (disconnected) disconnected(reason);
    };
    Hooks().InvokeMany<NetworkManagerMMOClient>(kHookClass, *this, "OnBegin_");
}

NetworkManagerMMOClient::~NetworkManagerMMOClient() {
    // Both lambdas hold this, so they must not stay in the client. The callbacks chained inside
    // them go with them.
    client_.onConnected = nullptr;
    client_.onDisconnected = nullptr;
}

void NetworkManagerMMOClient::StartClient() {
    // started_ is not reset by a disconnect: the handlers stay registered and serve the next
    // connection too.
    if (started_) return;
    started_ = true;
    net::MessageRegistry& messages = client_.Messages();
    messages.On<ErrorMsg>([this](net::Connection&, const ErrorMsg& m) { OnClientError(m); }, ErrorMsg::kNeedsLogin);
    messages.On<CharactersAvailableMsg>(
        [this](net::Connection&, const CharactersAvailableMsg& m) { OnClientCharactersAvailable(m); },
        CharactersAvailableMsg::kNeedsLogin);
    authenticator_.StartClient(messages, [this](net::Connection& server) { OnClientLoggedIn(server); });
    Hooks().InvokeMany<NetworkManagerMMOClient>(kHookClass, *this, "OnClientStarted_");
}

void NetworkManagerMMOClient::Update() {
    // Offline is ruled out first: findLocalPlayer may still return a player after the connection
    // ended, and the state must not jump back to World.
    if (state != NetworkState::Offline && localPlayer()) state = NetworkState::World;
}

// ---- what the screens read ----

bool NetworkManagerMMOClient::IsConnecting() const {
    return client_.State() == net::ClientState::Connecting ||
           (client_.IsConnected() && !charactersAvailableMsg && state != NetworkState::World);
}

const std::vector<CharacterPreview>& NetworkManagerMMOClient::characters() const {
    // The static empty list lets a reference be returned in either case. A reference into the
    // message lasts only until the next list or disconnect.
    static const std::vector<CharacterPreview> kNone;
    return charactersAvailableMsg ? charactersAvailableMsg->characters : kNone;
}

Player* NetworkManagerMMOClient::localPlayer() const {
    // Once findLocalPlayer is set its answer is final, nullptr included; the replicated copy is
    // not tried.
    if (findLocalPlayer) return findLocalPlayer();
    return dynamic_cast<Player*>(replication_.Owned());
}

bool NetworkManagerMMOClient::IsAllowedCharacterName(const std::string& name) const {
    return IsAllowedLobbyName(name, settings.characterNameMaxLength);
}

// ---- requests ----

bool NetworkManagerMMOClient::RequestCharacterCreate(const std::string& name, int32_t classIndex) {
    // Outside the lobby the state check stops before Send. True does not mean that the server
    // accepted the request.
    return state == NetworkState::Lobby && client_.Send(CharacterCreateMsg{name, classIndex});
}

bool NetworkManagerMMOClient::RequestCharacterDelete(int32_t index) {
    return state == NetworkState::Lobby && client_.Send(CharacterDeleteMsg{index});
}

bool NetworkManagerMMOClient::RequestCharacterSelect(int32_t index) {
    return state == NetworkState::Lobby && replication_.RequestAddPlayer(index);
}

// ---- connection events and messages ----

void NetworkManagerMMOClient::OnClientConnect(net::Connection& server) {
    // If no login goes out, the state stays as it was.
    if (authenticator_.SendLogin(server)) state = NetworkState::Handshake;
}

void NetworkManagerMMOClient::OnClientLoggedIn(net::Connection& server) {
    loggedIn_ = true;
    // The client is ready for objects now, but asks for its player only when a character is chosen.
    Hooks().InvokeMany<NetworkManagerMMOClient, net::Connection&>(kHookClass, *this, "OnClientConnected_", server);
}

void NetworkManagerMMOClient::OnClientCharactersAvailable(const CharactersAvailableMsg& message) {
    charactersAvailableMsg = message;
    log::Info("characters available:{}", message.characters.size());
    // A list arriving while the player is already in the world sets Lobby too, until the next
    // Update finds the player.
    state = NetworkState::Lobby;
    // An old index could point at another character, or past the end, in the new list.
    selection = -1;
    Hooks().InvokeMany<NetworkManagerMMOClient, const CharactersAvailableMsg&>(
        kHookClass, *this, "OnClientCharactersAvailable_", *charactersAvailableMsg);
    if (onCharactersAvailable) onCharactersAvailable(*charactersAvailableMsg);
}

void NetworkManagerMMOClient::OnClientError(const ErrorMsg& message) {
    log::Info("OnClientError: {}", message.text);
    ShowPopup(message.text);
    // Other errors end here with the popup; the connection and the state stay.
    if (!message.causesDisconnect) return;
    client_.Disconnect();
    if (stopHost) stopHost();
}

void NetworkManagerMMOClient::OnClientDisconnect() {
    log::Info("OnClientDisconnect");
    ShowPopup("Disconnected.");
    // Clear also forgets the owned id, so localPlayer() returns nullptr from here on unless
    // findLocalPlayer is set.
    replication_.Clear();
    state = NetworkState::Offline;
    loggedIn_ = false;
    charactersAvailableMsg.reset();
    selection = -1;
    Hooks().InvokeMany<NetworkManagerMMOClient>(kHookClass, *this, "OnClientDisconnected_");
}

void NetworkManagerMMOClient::ShowPopup(const std::string& text) {
    // Without onError the text goes no further; both callers have logged the event already.
    if (onError) onError(text);
}

}  // namespace dm
