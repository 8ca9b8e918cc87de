/*
 * Carries out the login exchange for both ends: the client hashes the password and sends it, the
 * server checks the message and moves the connection into the manager's lobby. StartClient and
 * StartServer register handlers; the server's handler captures this object, which must therefore
 * outlive the registration.
 */
#include "server/network_authenticator_mmo.h"

#include <utility>

#include "engine/core/log.h"
#include "server/application_version.h"
#include "server/database.h"
#include "server/lobby_names.h"
#include "server/login_hash.h"
#include "server/network_manager_mmo.h"

namespace dm {

NetworkAuthenticatorMMO::NetworkAuthenticatorMMO(LoginSettings settings_, std::string version)
    : settings(std::move(settings_)), version_(std::move(version)) {}

std::string NetworkAuthenticatorMMO::DefaultVersion() { return ApplicationVersion(); }

bool NetworkAuthenticatorMMO::IsAllowedAccountName(const std::string& account) const {
    return IsAllowedLobbyName(account, settings.accountMaxLength);
}

// ---- client ----

bool NetworkAuthenticatorMMO::IsAllowedPassword(const std::string& password) const {
    // The length counts bytes: with a minimum of 6, three letters of two UTF-8 bytes each are
    // enough. A negative minimum counts as 0.
    return password.size() >= static_cast<size_t>(settings.passwordMinLength < 0 ? 0 : settings.passwordMinLength);
}

std::string NetworkAuthenticatorMMO::HashPassword(const std::string& account, const std::string& password) const {
    // With the account in the salt, one password gives different hashes for different accounts,
    // and the spelling of the name counts: Anna and anna differ.
    return PBKDF2Hash(password, settings.passwordSalt + account);
}

void NetworkAuthenticatorMMO::StartClient(net::MessageRegistry& messages,
                                          std::function<void(net::Connection&)> onLoggedIn) {
    messages.On<LoginSuccessMsg>(
        [onLoggedIn = std::move(onLoggedIn)](net::Connection& server, const LoginSuccessMsg&) {
            // Marked before the callback runs, so that the callback already works with a logged-in
            // connection.
            server.SetAuthenticated(true);
            if (onLoggedIn) onLoggedIn(server);
        },
        LoginSuccessMsg::kNeedsLogin);
}

bool NetworkAuthenticatorMMO::SendLogin(net::Connection& server) const {
    const bool sent = server.Send(LoginMsg{loginAccount, HashPassword(loginAccount, loginPassword), version_});
    if (sent) log::Info("login message was sent");
    return sent;
}

// ---- server ----

void NetworkAuthenticatorMMO::StartServer(net::MessageRegistry& messages, NetworkManagerMMO& manager) {
    manager_ = &manager;
    messages.On<LoginMsg>([this](net::Connection& c, const LoginMsg& m) { OnServerLogin(c, m); },
                          LoginMsg::kNeedsLogin);
}

void NetworkAuthenticatorMMO::OnServerLogin(net::Connection& connection, const LoginMsg& message) {
    // Null until StartServer has run.
    if (!manager_) return;
    // A second LoginMsg on a connection that is logged in already would log it in once more.
    if (connection.IsAuthenticated()) {
        log::Warning("login: connection {} ({}) sent a login while logged in; ignored", connection.Id(),
                     connection.Address());
        return;
    }
    // The texts the client sent are not logged before they passed the name rule: they are anyone's.
    auto refuse = [&](const char* why, const std::string& text) {
        log::Info("login refused for connection {} ({}): {}", connection.Id(), connection.Address(), why);
        manager_->ServerSendError(connection, text, true);
    };
    if (message.version != version_)
        return refuse("another version",
                      "Outdated version! Please download a new version of the game from the app store.");
    if (!IsAllowedAccountName(message.account)) return refuse("account name not allowed", "Account name not allowed");
    // The name rule has to come before this call, which registers unknown accounts: a name refused
    // later would already have its account.
    if (!manager_->database().TryLogin(message.account, message.password))
        return refuse("invalid account", "Invalid account");
    // Asked after the password check, so only someone with the right password learns that the
    // account is in use.
    if (manager_->AccountLoggedIn(message.account)) return refuse("already logged in", "Already logged in");

    // The lobby entry comes first, since the lobby requests find their account through it.
    // LoginSuccessMsg is sent ahead of OnServerConnect, so the client is told of its login before
    // anything that call sends.
    manager_->EnterLobby(connection, message.account);
    log::Info("login successful: {}", message.account);
    connection.Send(LoginSuccessMsg{});
    connection.SetAuthenticated(true);
    manager_->OnServerConnect(connection);
}

}  // namespace dm
