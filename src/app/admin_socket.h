#pragma once
// Where the operator's commands reach a running server: a Unix socket only its user can open (made with
// mode 0600, and a client of another user is refused by its credentials) and the server's standard
// input. Both are polled on the game thread between frames and never block it: a client sends one line
// and gets one line back (AdminCommands), then the socket closes.
#include <functional>
#include <string>
#include <vector>

namespace dm::app {

// Runs one command line for the named operator and gives its one-line answer.
using AdminHandler = std::function<std::string(const std::string& line, const std::string& operatorName)>;

class AdminSocket {
public:
    // The socket a server with this database file listens on: beside it, "FILE.admin".
    static std::string PathBeside(const std::string& databaseFile);

    ~AdminSocket();
    // Listens at `path`, replacing a socket left there by a server that ended without removing it (the
    // database's lock says no other server runs on this folder). Empty on success, else why not.
    std::string Start(const std::string& path);
    // Accepts waiting clients, reads what they sent, answers each complete line.
    void Poll(const AdminHandler& handler);
    void Stop();
    const std::string& path() const { return path_; }

private:
    struct Client {
        int fd = -1;
        std::string received;
        std::string operatorName;
        double since = 0;
    };
    void Close(Client& client);

    int fd_ = -1;
    std::string path_;
    std::vector<Client> clients_;
};

// The server's standard input as a console: complete lines are run and answered on standard output.
// Ends quietly at the input's end (a server started with no terminal, under systemd); a terminal is read
// only while the server is in its foreground.
class AdminConsole {
public:
    void Poll(const AdminHandler& handler);

private:
    std::string received_;
    bool ended_ = false;
};

// Sends one command to the socket at `path` and waits (up to `seconds`) for its answer; the answer, or
// an empty text with `failure` set.
std::string SendAdminCommand(const std::string& path, const std::string& line, double seconds, std::string& failure);

}  // namespace dm::app
