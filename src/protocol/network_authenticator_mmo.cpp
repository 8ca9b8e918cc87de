/*
 * Holds the account name and password rules and the client half of the login. The rules are turned
 * into messages for the user, where an empty string means no problem. StartClient registers what
 * happens on the server's acceptance, and SendLogin sends a hash in place of the typed password.
 * loginAccount and loginPassword must be set before SendLogin reads them.
 */
#include "protocol/network_authenticator_mmo.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/ui/utf8_text.h"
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
    // Characters as typed, not bytes: six letters of "äöüßéñ" are twelve bytes, and two are not a password.
    return ui::CodePointCount(password) >=
           static_cast<size_t>(settings.passwordMinLength < 0 ? 0 : settings.passwordMinLength);
}

std::string NetworkAuthenticatorMMO::AccountNameProblem(const std::string& account) const {
    if (IsAllowedAccountName(account)) return "";
    return "the account name must be 1 to " + std::to_string(settings.accountMaxLength) +
           " letters (a-z, A-Z), digits or underscores";
}

std::string NetworkAuthenticatorMMO::PasswordProblem(const std::string& password) const {
    // With a passwordMinLength of 0 or less even an empty password passes, so the text below
    // always names a minimum of at least 1.
    if (IsAllowedPassword(password)) return "";
    return "the password must have at least " + std::to_string(settings.passwordMinLength) + " characters";
}

std::string NetworkAuthenticatorMMO::LoginProblem(const std::string& account, const std::string& password) const {
    // One problem is reported at a time, the account name's first.
    std::string problem = AccountNameProblem(account);
    return problem.empty() ? PasswordProblem(password) : problem;
}

std::string NetworkAuthenticatorMMO::HashPassword(const std::string& account, const std::string& password) const {
    // The account name is part of the salt, so equal passwords of two accounts hash differently. A
    // passwordSalt of "S" with account "Bob" gives "SBob"; "bob" would give another hash.
    return PBKDF2Hash(password, settings.passwordSalt + account);
}

void NetworkAuthenticatorMMO::StartClient(net::MessageRegistry& messages,
                                          std::function<void(net::Connection&)> onLoggedIn) {
    messages.On<LoginSuccessMsg>(
        [onLoggedIn = std::move(onLoggedIn)](net::Connection& server, const LoginSuccessMsg&) {
            // Marked first, so that the callback already works with a logged-in connection.
            server.SetAuthenticated(true);
            if (onLoggedIn) onLoggedIn(server);
        },
        LoginSuccessMsg::kNeedsLogin);
}

bool NetworkAuthenticatorMMO::SendLogin(net::Connection& server) const {
    // The name and password rules are not applied here; callers ask LoginProblem beforehand.
    const bool sent = server.Send(LoginMsg{loginAccount, HashPassword(loginAccount, loginPassword), version_});
    if (sent) log::Info("login message was sent");
    return sent;
}

}  // namespace dm
