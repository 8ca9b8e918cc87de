#pragma once
// The program's faces as subcommands. Each Add...Face defines its subcommand and its options on `app`
// and returns what to run when the command line chose it; main parses and runs the one chosen. The
// window faces extend the client and host subcommands defined here (face_client.cpp).
#include <functional>
#include <string>

#include <CLI/CLI.hpp>

namespace dm::app {

struct Face {
    CLI::App* command = nullptr;
    std::function<int()> run;  // the process's exit code
};

Face AddServerFace(CLI::App& app);  // drossmoor server   (face_server.cpp)
Face AddBotsFace(CLI::App& app);    // drossmoor bots     (face_bots.cpp)
Face AddClientFace(CLI::App& app);  // drossmoor client   (face_client.cpp)
Face AddHostFace(CLI::App& app);    // drossmoor host     (face_host.cpp)
Face AddAdminFace(CLI::App& app);   // drossmoor admin    (face_admin.cpp)

// The check every --server option shares: HOST or HOST:PORT.
CLI::Validator ServerAddressValidator();
// The login screen's rules for --account and --password (the default login settings).
CLI::Validator AccountNameValidator();
CLI::Validator PasswordValidator();
// --port: a whole number from 0 to 65535 (0: a free port), checked before the parser converts it.
CLI::Validator PortValidator();
// --log-level: one of the logger's level names.
CLI::Validator LogLevelValidator();
// Loads the content folder as the current content after checking it; false, with every error printed,
// when it has errors (a face never runs on half-loaded content).
bool LoadCheckedContent(const std::string& dir);

}  // namespace dm::app
