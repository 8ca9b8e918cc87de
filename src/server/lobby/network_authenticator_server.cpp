// The server half of NetworkAuthenticatorMMO: it needs the lobby and the database, which only a server has.
#include "engine/core/log.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/database/database.h"
#include "server/lobby/login_throttle.h"
#include "server/lobby/network_manager_mmo.h"
#include "world/game_world.h"

namespace dm {

namespace {
constexpr const char* kTooManyNewAccounts = "Too many new accounts from your address. Please try again later.";
}  // namespace

// ---- server ----

void NetworkAuthenticatorMMO::StartServer(net::MessageRegistry& messages, NetworkManagerMMO& manager) {
    manager_ = &manager;
    messages.On<LoginMsg>([this](net::Connection& c, const LoginMsg& m) { OnServerLogin(c, m); },
                          LoginMsg::kNeedsLogin);
}

void NetworkAuthenticatorMMO::OnServerLogin(net::Connection& connection, const LoginMsg& message) {
    if (!manager_) return;
    // A second LoginMsg on a connection that is logged in already would log it in once more.
    if (connection.IsAuthenticated() || waiting_.count(connection.Id())) {
        if (connection.MayWarn())
            log::Warning("login: connection {} ({}) sent a login while {}; ignored", connection.Id(),
                         connection.Address(), connection.IsAuthenticated() ? "logged in" : "its last one waits");
        return;
    }
    // The texts the client sent are not logged before they passed the name rule: they are anyone's.
    auto refuse = [&](const char* why, const std::string& text) {
        log::Info("login refused for connection {} ({}): {}", connection.Id(), connection.Address(), why);
        ++refusedLogins_;
        manager_->ServerSendError(connection, text, true);
    };
    if (message.version != version_)
        return refuse("another version",
                      "Outdated version! Please download a new version of the game from the app store.");
    if (!IsAllowedAccountName(message.account)) return refuse("account name not allowed", "Account name not allowed");
    CheckOrWait(connection, message);
}

void NetworkAuthenticatorMMO::CheckOrWait(net::Connection& connection, const LoginMsg& message) {
    GameWorld& world = manager_->world();
    const double now = world.Now();
    const double at =
        manager_->loginThrottle().NextCheck(message.account, LoginThrottle::HostOf(connection.Address()), now);
    if (at <= now) return CheckAccount(connection, message);
    // Answered later, not slept on: the attempt is kept and checked again when the delay has passed (by
    // then another attempt may have failed and made it longer).
    const net::ConnectionId id = connection.Id();
    waiting_.insert(id);
    world.timers().After(
        now, at - now,
        [this, id, message] {
            waiting_.erase(id);
            net::Connection* c = manager_->server().Find(id);
            if (c && c->IsOpen() && !c->IsAuthenticated()) CheckOrWait(*c, message);
        },
        &waitTimers_);
}

void NetworkAuthenticatorMMO::CheckAccount(net::Connection& connection, const LoginMsg& message) {
    auto refuse = [&](const char* why, const std::string& text) {
        log::Info("login refused for connection {} ({}): {}", connection.Id(), connection.Address(), why);
        ++refusedLogins_;
        manager_->ServerSendError(connection, text, true);
    };
    LoginThrottle& throttle = manager_->loginThrottle();
    const std::string address = LoginThrottle::HostOf(connection.Address());
    const double now = manager_->world().Now();
    Database& database = manager_->database();
    // A fault of the server is told as one, never as wrong credentials.
    constexpr const char* kServerFault = NetworkManagerMMO::kServerCannotSave;
    if (DbStatus usable = manager_->DatabaseUsable(); !usable)
        return refuse("the database cannot save now", kServerFault);
    DbResult<bool> known = database.AccountExists(message.account);
    if (!known.ok()) return refuse("the database failed", kServerFault);  // logged by the database
    if (!known.value() && !throttle.TakeNewAccount(address, now))
        return refuse("too many new accounts from the address", kTooManyNewAccounts);
    bool banned = false;
    const DbResult<bool> checked = database.CheckLogin(message.account, message.password, &banned);
    if (!checked.ok()) return refuse("the database failed", kServerFault);
    if (banned) return refuse("the account is banned", kBanned);
    if (!checked.value()) {
        throttle.Failed(message.account, address, now);
        return refuse("invalid account", "Invalid account");
    }
    throttle.Succeeded(message.account);
    if (manager_->AccountLoggedIn(message.account)) return refuse("already logged in", "Already logged in");

    manager_->EnterLobby(connection, message.account);
    log::Info("login successful: {}", message.account);
    connection.Send(LoginSuccessMsg{});
    connection.SetAuthenticated(true);
    manager_->OnServerConnect(connection);
}

}  // namespace dm
