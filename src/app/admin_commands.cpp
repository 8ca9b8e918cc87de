/*
 * Turns a line of operator text into a change on the running session and a one-line answer. Run
 * splits the line, checks the number of words and passes them to the command's method, which works
 * on the world, the connections or the database and returns the text to show. Commands that change
 * something also log the operator's name. A shutdown takes two steps: the command only sets a
 * deadline, counted from the time the last Frame stored, and later Frame calls send the warnings
 * and request the stop. Frame therefore has to run both before and after that command.
 */
#include "app/admin_commands.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "app/server_session.h"
#include "app/stop_signal.h"
#include "content/scriptable_item.h"
#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "protocol/network_authenticator_mmo.h"
#include "server/database/database.h"
#include "server/lobby/network_manager_mmo.h"
#include "world/entity_states.h"
#include "world/player/player.h"

namespace dm::app {

namespace {

constexpr const char* kHelp =
    "commands: online, kick CHARACTER, ban ACCOUNT, unban ACCOUNT, broadcast TEXT, give CHARACTER ITEM [AMOUNT], "
    "gold CHARACTER AMOUNT, save, shutdown SECONDS, shutdown cancel, help";
// The moments of a countdown the players are warned at, in seconds left.
constexpr double kWarnings[] = {3600, 1800, 900, 600, 300, 120, 60, 30, 10, 5, 4, 3, 2, 1};
// What a kicked or banned client is told.
constexpr const char* kKicked = "You were disconnected by the server's operator";
// Stays under the int32_t limit of 2,147,483,647, so Give can narrow a count without loss. The
// error texts in Give and Gold spell this number out and have to change with it.
constexpr int64_t kMaxGift = 1'000'000'000;

// Blanks in a row count as one separator and there is no quoting, so "kick Big Bob" is three words
// and gets the usage error.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// What follows the first `skip` words, as typed.
std::string RestAfter(const std::string& line, size_t skip) {
    // Each round moves to the start of a word and then to the blank behind it. For "broadcast  hi
    // all" and a skip of 1, at goes from 0 to 9, and the search below then finds the text at 11.
    size_t at = 0;
    for (size_t i = 0; i < skip; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = line.find_first_of(" \t", at);
        if (at == std::string::npos) return "";
    }
    at = line.find_first_not_of(" \t", at);
    if (at == std::string::npos) return "";
    std::string rest = line.substr(at);
    // If nothing but "\r" is left, find_last_not_of gives npos, npos + 1 wraps to 0, and the erase
    // empties the string.
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

// The whole text has to be the number: "5x" stops at the x and fails the end check, and a value
// too large for int64_t comes back as an error. "0" and "-3" parse but fail the range. After a
// false, value may still have been written, so callers must not use it.
bool ParseCount(const std::string& text, int64_t& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 1 && value <= kMaxGift;
}

// Rounds to whole seconds first, so that the singular is chosen by the number shown: 1 gives "1
// second", 0 gives "0 seconds".
std::string Seconds(double seconds) {
    const long s = std::lround(seconds);
    return std::to_string(s) + (s == 1 ? " second" : " seconds");
}

// Matches the name exactly against the world's map. The world keeps the player; the caller only
// borrows the pointer, which is null when no such character is there.
Player* FindCharacter(ServerSession& session, const std::string& name) {
    auto& online = session.world().onlinePlayers();
    auto it = online.find(name);
    return it == online.end() ? nullptr : it->second;
}

}  // namespace

// Verbs are matched exactly, case included. The word count is checked before a method is called,
// so the indexes into w are in range, and a wrong count changes nothing.
std::string AdminCommands::Run(const std::string& line, const std::string& operatorName) {
    const std::vector<std::string> w = Words(line);
    if (w.empty()) return std::string("error: no command; ") + kHelp;
    const std::string& verb = w[0];
    const auto usage = [](const char* form) { return std::string("error: usage: ") + form; };
    if (verb == "help") return kHelp;
    if (verb == "online") return w.size() == 1 ? Online() : usage("online");
    if (verb == "kick") return w.size() == 2 ? Kick(w[1], operatorName) : usage("kick CHARACTER");
    if (verb == "ban") return w.size() == 2 ? Ban(w[1], true, operatorName) : usage("ban ACCOUNT");
    if (verb == "unban") return w.size() == 2 ? Ban(w[1], false, operatorName) : usage("unban ACCOUNT");
    if (verb == "broadcast") {
        // Taken from the line itself rather than from w, so the blanks inside the message stay as
        // typed.
        const std::string text = RestAfter(line, 1);
        return text.empty() ? usage("broadcast TEXT") : Broadcast(text, operatorName);
    }
    // Without a fourth word the amount is the text "1", which goes through the same parsing as a
    // typed one.
    if (verb == "give")
        return w.size() == 3 || w.size() == 4 ? Give(w[1], w[2], w.size() == 4 ? w[3] : "1", operatorName)
                                              : usage("give CHARACTER ITEM [AMOUNT]");
    if (verb == "gold") return w.size() == 3 ? Gold(w[1], w[2], operatorName) : usage("gold CHARACTER AMOUNT");
    if (verb == "save") return w.size() == 1 ? Save(operatorName) : usage("save");
    if (verb == "shutdown") return w.size() == 2 ? Shutdown(w[1], operatorName) : usage("shutdown SECONDS|cancel");
    return "error: unknown command " + verb + "; " + kHelp;
}

std::string AdminCommands::Online() const {
    std::vector<const Player*> players;
    for (const auto& [name, player] : session_.world().onlinePlayers()) players.push_back(player);
    // Sorted by name so that the answer does not depend on the order of the map. With nobody
    // online it is just "0 player(s) online", without the colon.
    std::sort(players.begin(), players.end(), [](const Player* a, const Player* b) { return a->name() < b->name(); });
    std::string answer = std::to_string(players.size()) + " player(s) online";
    for (size_t i = 0; i < players.size(); ++i) {
        const Player& p = *players[i];
        answer += (i == 0 ? ": " : ", ") + p.name() + " (account " + p.account + ", " + p.className + " level " +
                  std::to_string(p.level.get()) + ")";
    }
    return answer;
}

// Goes through the connections instead of the world's map because the message needs the connection
// and not only the player. Connections that have no player yet are passed over, and the search
// ends at the first match.
std::string AdminCommands::Kick(const std::string& character, const std::string& operatorName) {
    NetworkManagerMMO& manager = session_.manager();
    for (net::ConnectionId id : session_.net().ConnectionIds()) {
        Player* player = manager.PlayerOf(id);
        net::Connection* connection = session_.net().Find(id);
        if (!player || !connection || player->name() != character) continue;
        // The host plays through this connection, so it is refused here rather than closed like a
        // remote client.
        if (id == session_.localClient()) return "error: " + character + " is the host's own character";
        log::Info("admin ({}): kicked {} (connection {}, {})", operatorName, character, id, connection->Address());
        manager.ServerSendError(*connection, kKicked, true);
        return "kicked " + character;
    }
    return "error: no character named " + character + " is connected";
}

// The database comes first: if it fails or knows no such account, no connection is touched. An
// unban is done once the flag is written, as there is nothing to disconnect.
std::string AdminCommands::Ban(const std::string& account, bool banned, const std::string& operatorName) {
    const DbResult<bool> found = session_.database().SetAccountBanned(account, banned);
    if (!found.ok()) return "error: the database failed: " + found.error();
    if (!found.value()) return "error: no account named " + account;
    log::Info("admin ({}): {} account {}", operatorName, banned ? "banned" : "unbanned", account);
    if (!banned) return "unbanned " + account;
    // Its connections go now, in the lobby or in the world: a ban that waits for the next login is none.
    NetworkManagerMMO& manager = session_.manager();
    size_t closed = 0;
    for (net::ConnectionId id : session_.net().ConnectionIds()) {
        net::Connection* connection = session_.net().Find(id);
        if (!connection || id == session_.localClient()) continue;
        const Player* player = manager.PlayerOf(id);
        auto lobby = manager.lobby().find(id);
        // A client may have a character or still be in the lobby, where the map gives its account
        // by connection. Checking only the player would leave a banned account sitting in the
        // lobby.
        const bool ofAccount = (player && player->account == account) ||
                               (lobby != manager.lobby().end() && lobby->second == account);
        if (!ofAccount) continue;
        manager.ServerSendError(*connection, NetworkAuthenticatorMMO::kBanned, true);
        ++closed;
    }
    return "banned " + account + (closed ? ", disconnected " + std::to_string(closed) + " connection(s)" : "");
}

size_t AdminCommands::TellEveryone(const std::string& text) {
    size_t told = 0;
    for (const auto& [name, player] : session_.world().onlinePlayers()) {
        player->Info(text);
        ++told;
    }
    return told;
}

std::string AdminCommands::Broadcast(const std::string& text, const std::string& operatorName) {
    log::Info("admin ({}): broadcast \"{}\"", operatorName, text);
    return "broadcast to " + std::to_string(TellEveryone(text)) + " player(s)";
}

// The checks run from the cheapest input error to the state of the character, and all of them come
// before InventoryAdd, so a refused gift is neither logged, announced nor saved.
std::string AdminCommands::Give(const std::string& character, const std::string& itemName, const std::string& amount,
                                const std::string& operatorName) {
    int64_t count = 0;
    if (!ParseCount(amount, count)) return "error: not an amount: " + amount + " (1 to 1000000000)";
    Player* player = FindCharacter(session_, character);
    if (!player) return "error: no character named " + character + " is in the world";
    // A missing item registry is answered like an unknown item name.
    const Registry<ScriptableItem>* items = ScriptableItem::dict();
    const ScriptableItem* definition = items ? items->FindByName(itemName) : nullptr;
    if (!definition) return "error: no item named " + itemName;
    // Items would join the stacks of an offer the trading partner has seen.
    if (player->state() == states::kTrading) return "error: " + character + " is trading; try again later";
    const Item item(*definition);
    // The cast loses nothing, since ParseCount lets at most 1,000,000,000 through. The vector
    // holds kMaxUpgrade zeros.
    if (!player->InventoryAdd(item, static_cast<int32_t>(count), 0, 0, std::vector<int32_t>(kMaxUpgrade, 0)))
        return "error: " + std::to_string(count) + " " + itemName + " do not fit into " + character + "'s bag";
    log::Info("admin ({}): gave {} x {} to {} (account {})", operatorName, count, itemName, character,
              player->account);
    player->Info("The server's operator gave you " + std::to_string(count) + " x " + definition->DisplayName());
    // Written now: a gift lost to a crash before the next periodic save would be given again.
    session_.database().QueueSave(*player, true);
    return "gave " + std::to_string(count) + " x " + itemName + " to " + character;
}

std::string AdminCommands::Gold(const std::string& character, const std::string& amount,
                                const std::string& operatorName) {
    int64_t count = 0;
    if (!ParseCount(amount, count)) return "error: not an amount: " + amount + " (1 to 1000000000)";
    Player* player = FindCharacter(session_, character);
    if (!player) return "error: no character named " + character + " is in the world";
    if (player->state() == states::kTrading) return "error: " + character + " is trading; try again later";
    // The sum goes through SaturatingAdd so that a large gift on top of a large balance does not
    // wrap round. The log and the answer read gold() again afterwards and so report the balance
    // itself, not a sum worked out here.
    player->SetGold(SaturatingAdd(player->gold(), count));
    log::Info("admin ({}): gave {} gold to {} (account {}), who has {} now", operatorName, count, character,
              player->account, player->gold());
    player->Info("The server's operator gave you " + std::to_string(count) + " gold");
    session_.database().QueueSave(*player, true);
    return "gave " + std::to_string(count) + " gold to " + character + ", who has " + std::to_string(player->gold());
}

// Answers with the number of players online when the save was asked for. The result of the save is
// not waited for, hence the pointer to the log.
std::string AdminCommands::Save(const std::string& operatorName) {
    const size_t players = session_.PlayersOnline();
    log::Info("admin ({}): save now", operatorName);
    session_.manager().SavePlayers();
    return "saving " + std::to_string(players) + " player(s) (\"saved N player(s)\" follows in the log)";
}

// A new number of seconds replaces a countdown that is already running, both its deadline and its
// next warning.
std::string AdminCommands::Shutdown(const std::string& argument, const std::string& operatorName) {
    if (argument == "cancel") {
        if (shutdownAt_ < 0) return "error: no shutdown is counting down";
        shutdownAt_ = -1;
        log::Info("admin ({}): shutdown cancelled", operatorName);
        TellEveryone("The server's shutdown was cancelled");
        return "shutdown cancelled";
    }
    int64_t seconds = 0;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), seconds);
    // "10s" is refused because the parse stops at the s. 0 is allowed and makes the next Frame
    // stop the server.
    if (error != std::errc() || end != argument.data() + argument.size() || seconds < 0 || seconds > 86400)
        return "error: not a number of seconds: " + argument + " (0 to 86400, or cancel)";
    // now_ is the time of the last Frame, so the deadline is on the same clock that Frame compares
    // it with.
    shutdownAt_ = now_ + static_cast<double>(seconds);
    nextWarningLeft_ = 0;
    // kWarnings falls from large to small, so the first value below seconds is the next one due.
    // It has to be strictly below, because the full time is announced right here: 60 leads to 30,
    // 90 leads to 60, and 1 leaves no further warning.
    for (double w : kWarnings)
        if (w < static_cast<double>(seconds)) {
            nextWarningLeft_ = w;
            break;
        }
    log::Info("admin ({}): shutdown in {}", operatorName, Seconds(static_cast<double>(seconds)));
    const size_t told = TellEveryone("The server shuts down in " + Seconds(static_cast<double>(seconds)));
    return "shutting down in " + Seconds(static_cast<double>(seconds)) + ", " + std::to_string(told) +
           " player(s) warned";
}

// The time is stored even when nothing is counting down, because Shutdown starts from it.
void AdminCommands::Frame(double now) {
    now_ = now;
    if (shutdownAt_ < 0) return;
    const double left = shutdownAt_ - now;
    // Checked before the warnings, so a countdown that has run out stops the server without
    // announcing more time.
    if (left <= 0) {
        log::Info("admin: the shutdown's countdown ran out: stopping");
        // Cleared before the stop is requested, so further frames do not request it again.
        shutdownAt_ = -1;
        RequestStop();
        return;
    }
    // Sends at most one warning a frame and names the planned moment, not the exact time left.
    // After "shutdown 12" the next warning is 10: the first frame with 9.98 left announces 10
    // seconds and moves on to 5.
    if (nextWarningLeft_ > 0 && left <= nextWarningLeft_) {
        TellEveryone("The server shuts down in " + Seconds(nextWarningLeft_));
        double next = 0;
        for (double w : kWarnings)
            if (w < nextWarningLeft_) {
                next = w;
                break;
            }
        nextWarningLeft_ = next;
    }
}

}  // namespace dm::app
