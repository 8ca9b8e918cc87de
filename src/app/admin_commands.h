#pragma once
// The operator's commands on a running dedicated server, one line in, one line out. They come from the
// server's standard input and from its admin socket (admin_socket.h) and run on the game thread, between
// frames. A failure's answer starts with "error: ".
//
//   online                      the characters in the world with their accounts
//   kick CHARACTER              disconnects the character's client (it is told why)
//   ban ACCOUNT / unban ACCOUNT the account's flag in the database; a ban also disconnects the account
//   broadcast TEXT              an info line to every character in the world
//   give CHARACTER ITEM [N]     N (1) of the item into the character's bag
//   gold CHARACTER N            N gold to the character
//   save                        saves every online character now
//   shutdown SECONDS            stops the server after a countdown the players are warned of
//   shutdown cancel             cancels the countdown
//   help                        the commands
#include <string>

namespace dm::app {

class ServerSession;

class AdminCommands {
public:
    explicit AdminCommands(ServerSession& session) : session_(session) {}

    // Runs one command for `operatorName` (who asked: "console", "user NAME"), which the log names with
    // every change the command made; the one-line answer.
    std::string Run(const std::string& line, const std::string& operatorName);
    // Once a frame: the countdown's warnings, and the stop once it ran out (RequestStop).
    void Frame(double now);
    bool ShutdownPending() const { return shutdownAt_ >= 0; }

private:
    std::string Online() const;
    std::string Kick(const std::string& character, const std::string& operatorName);
    std::string Ban(const std::string& account, bool banned, const std::string& operatorName);
    std::string Broadcast(const std::string& text, const std::string& operatorName);
    std::string Give(const std::string& character, const std::string& item, const std::string& amount,
                     const std::string& operatorName);
    std::string Gold(const std::string& character, const std::string& amount, const std::string& operatorName);
    std::string Save(const std::string& operatorName);
    std::string Shutdown(const std::string& argument, const std::string& operatorName);
    // Sends every character in the world the info line; how many got it.
    size_t TellEveryone(const std::string& text);

    ServerSession& session_;
    double now_ = 0;
    double shutdownAt_ = -1;     // steady seconds; -1: none
    double nextWarningLeft_ = 0; // the seconds left at which the next warning goes out
};

}  // namespace dm::app
