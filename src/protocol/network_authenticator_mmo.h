#pragma once
// NetworkAuthenticatorMMO: the login step of a connection, both halves. The server half (StartServer,
// OnServerLogin) is defined in server/lobby/network_authenticator_server.cpp, beside the lobby it needs.
//
// Client: once connected it sends LoginMsg with the account name, the PBKDF2 hash of the password (salt:
// passwordSalt followed by the account name) and the application version, and on LoginSuccessMsg marks
// its connection to the server logged in.
// Server: it answers LoginMsg with these checks, in this order; each refusal sends ErrorMsg and closes
// the connection (the server closes it itself: a client that ignores causesDisconnect stays refused):
//   1. another application version:   "Outdated version! Please download a new version of the game from the app store."
//   2. the account name breaks the rule: "Account name not allowed"
//   3. the database cannot save now (NetworkManagerMMO::DatabaseUsable), or it fails in 4 or 5:
//      "The server cannot save right now; try again later" (the server's fault, not the player's)
//   4. the account is unknown and its address registered all the accounts it may for now
//      (LoginThrottle): "Too many new accounts from your address. Please try again later."
//   5. Database::CheckLogin refuses:      "Invalid account" (an unknown account is registered by it)
//   6. the account is in the lobby or has a character in the world: "Already logged in" (the first
//      connection stays)
// Otherwise the connection joins the manager's lobby, gets LoginSuccessMsg and is marked logged in.
// Checks 3 to 6 wait while the account or the address had failed logins lately (LoginThrottle): the
// attempt is kept and checked, and answered, once the delay has passed; a connection has one at a time.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>

#include "engine/core/timers.h"
#include "engine/net/connection.h"
#include "engine/net/message_registry.h"
#include "protocol/lobby_messages.h"

namespace dm {

class Database;
class NetworkManagerMMO;

struct LoginSettings {
    // Mixed into every client's password hash, so stored hashes depend on it: every client of a
    // deployment must use the same text. The default is public; a deployment should choose its own
    // before its first account is made (docs/operations.md).
    std::string passwordSalt = "DrossmoorLogin16";
    int32_t passwordMinLength = 6;
    int32_t accountMaxLength = 16;
};

class NetworkAuthenticatorMMO {
public:
    // `version`: this build's application version; clients sending another are refused.
    explicit NetworkAuthenticatorMMO(LoginSettings settings = {}, std::string version = DefaultVersion());
    static std::string DefaultVersion();

    // ---- both sides ----
    bool IsAllowedAccountName(const std::string& account) const;
    const std::string& version() const { return version_; }

    // ---- client ----
    // Typed on the login screen (or given on the command line).
    std::string loginAccount;
    std::string loginPassword;
    // At least passwordMinLength characters (UTF-8 code points).
    bool IsAllowedPassword(const std::string& password) const;
    // What the login screen would not let through, in words for the user; empty when it is fine. Every
    // way of logging in (the screen, the command line) applies the same rules.
    std::string AccountNameProblem(const std::string& account) const;
    std::string PasswordProblem(const std::string& password) const;
    std::string LoginProblem(const std::string& account, const std::string& password) const;
    // What the client sends for `password` of `account`: 40 upper-case hexadecimal digits.
    std::string HashPassword(const std::string& account, const std::string& password) const;
    // Registers the LoginSuccessMsg handler (no login needed); `onLoggedIn` runs after the connection is
    // marked logged in.
    void StartClient(net::MessageRegistry& messages, std::function<void(net::Connection&)> onLoggedIn);
    // Sends LoginMsg for loginAccount and loginPassword and logs "login message was sent".
    bool SendLogin(net::Connection& server) const;

    // ---- server ----
    // Registers the LoginMsg handler (no login needed). `manager` keeps the lobby and owns the database;
    // it must outlive the registration.
    void StartServer(net::MessageRegistry& messages, NetworkManagerMMO& manager);
    // The checks above, run on one LoginMsg.
    void OnServerLogin(net::Connection& connection, const LoginMsg& message);
    // Logins refused so far, for any reason (a wrong password, a ban, the version, the database).
    uint64_t RefusedLogins() const { return refusedLogins_; }
    // What a banned account's login is told.
    static constexpr const char* kBanned = "This account is banned";

    LoginSettings settings;

private:
    // Checks 3 to 5 now, or once the throttle's delay has passed.
    void CheckOrWait(net::Connection& connection, const LoginMsg& message);
    void CheckAccount(net::Connection& connection, const LoginMsg& message);

    std::string version_;
    NetworkManagerMMO* manager_ = nullptr;
    // Connections whose attempt waits out a delay, and the timers that check them.
    std::unordered_set<net::ConnectionId> waiting_;
    TimerOwner waitTimers_;
    uint64_t refusedLogins_ = 0;
};

}  // namespace dm
