#include "protocol/network_authenticator_mmo.h"

#include <utility>

#include "engine/core/log.h"
#include "protocol/application_version.h"
#include "protocol/lobby_names.h"
#include "protocol/login_hash.h"

namespace dm {

NetworkAuthenticatorMMO::NetworkAuthenticatorMMO(LoginSettings settings_, std::string version)
    : settings(std::move(settings_)), version_(std::move(version)) {}

std::string NetworkAuthenticatorMMO::DefaultVersion() { return ApplicationVersion(); }

bool NetworkAuthenticatorMMO::IsAllowedAccountName(const std::string& account) const {
    return IsAllowedLobbyName(account, settings.accountMaxLength);
}

// ---- client ----

bool NetworkAuthenticatorMMO::IsAllowedPassword(const std::string& password) const {
    return password.size() >= static_cast<size_t>(settings.passwordMinLength < 0 ? 0 : settings.passwordMinLength);
}

std::string NetworkAuthenticatorMMO::HashPassword(const std::string& account, const std::string& password) const {
    return PBKDF2Hash(password, settings.passwordSalt + account);
}

void NetworkAuthenticatorMMO::StartClient(net::MessageRegistry& messages,
                                          std::function<void(net::Connection&)> onLoggedIn) {
    messages.On<LoginSuccessMsg>(
        [onLoggedIn = std::move(onLoggedIn)](net::Connection& server, const LoginSuccessMsg&) {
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

}  // namespace dm
