// drossmoor admin: sends one command to a running dedicated server through its admin socket and prints
// the answer. Exits 0 when the command was done, 1 when it was refused or the server could not be reached.
#include <cstdio>
#include <filesystem>

#include "app/admin_socket.h"
#include "app/faces.h"
#include "server/database/database.h"

namespace dm::app {

namespace {

struct AdminFaceOptions {
    std::string server;
    std::vector<std::string> command;
    double timeout = 10;
};

// The socket of `server`: the socket itself, a database file (its socket beside it) or the folder the
// database is in.
std::string SocketOf(const std::string& server) {
    const std::string given = server.empty() ? Database::DefaultFile().string() : server;
    std::error_code ec;
    const auto status = std::filesystem::status(given, ec);
    if (std::filesystem::is_directory(status)) return AdminSocket::PathBeside((std::filesystem::path(given) / "Database.sqlite").string());
    if (std::filesystem::is_socket(status)) return given;
    return AdminSocket::PathBeside(given);
}

int RunAdmin(const AdminFaceOptions& o) {
    std::string line;
    for (const std::string& word : o.command) line += (line.empty() ? "" : " ") + word;
    std::string failure;
    const std::string answer = SendAdminCommand(SocketOf(o.server), line, o.timeout, failure);
    if (!failure.empty()) {
        std::fprintf(stderr, "error: %s\n", failure.c_str());
        return 1;
    }
    std::printf("%s\n", answer.c_str());
    return answer.rfind("error:", 0) == 0 ? 1 : 0;
}

}  // namespace

Face AddAdminFace(CLI::App& app) {
    auto o = std::make_shared<AdminFaceOptions>();
    CLI::App* cmd = app.add_subcommand("admin", "Send one command to a running server (admin help lists them)");
    cmd->add_option("--server", o->server,
                    "the server's admin socket, its database file or the folder of that file "
                    "(default: ./drossmoor-data/Database.sqlite)");
    cmd->add_option("--timeout", o->timeout, "seconds to wait for the answer")->default_val(10)->check(CLI::Range(0.1, 3600.0));
    cmd->add_option("COMMAND", o->command, "the command and its words, e.g. online, kick NAME, shutdown 60")->required();
    return {cmd, [o] { return RunAdmin(*o); }};
}

}  // namespace dm::app
