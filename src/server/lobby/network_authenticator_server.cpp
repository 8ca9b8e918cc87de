// The server half of NetworkAuthenticatorMMO: it needs the lobby and the database, which only a server has.
#include "engine/core/log.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/database/database.h"
#include "server/lobby/network_manager_mmo.h"

namespace dm {

// ---- server ----

void NetworkAuthenticatorMMO::StartServer(net::MessageRegistry& messages, NetworkManagerMMO& manager) {
    manager_ = &manager;
    messages.On<LoginMsg>([this](net::Connection& c, const LoginMsg& m) { OnServerLogin(c, m); },
                          LoginMsg::kNeedsLogin);
}

void NetworkAuthenticatorMMO::OnServerLogin(net::Connection& connection, const LoginMsg& message) {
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
    if (!manager_->database().TryLogin(message.account, message.password))
        return refuse("invalid account", "Invalid account");
    if (manager_->AccountLoggedIn(message.account)) return refuse("already logged in", "Already logged in");

    manager_->EnterLobby(connection, message.account);
    log::Info("login successful: {}", message.account);
    connection.Send(LoginSuccessMsg{});
    connection.SetAuthenticated(true);
    manager_->OnServerConnect(connection);
}

}  // namespace dm
