#pragma once
// What `drossmoor client` and `drossmoor host` are asked for on the command line, and their runs without
// a window: the quick start into the world, then play until SIGINT, SIGTERM or --seconds.
#include <cstdint>
#include <string>

#include "app/quick_start.h"

namespace dm::app {

struct PlayerFaceOptions {
    QuickStartPlan plan;
    std::string passwordSalt;
    double seconds = 0;  // 0: until a signal
    std::string logLevel = "info";
};

struct ClientFaceOptions : PlayerFaceOptions {
    std::string server;
};

struct HostFaceOptions : PlayerFaceOptions {
    uint16_t port = 0;  // 0 with `listen` false: nobody else can join
    bool listen = false;
    std::string db;
    std::string content;
};

int RunHeadlessClient(const ClientFaceOptions& options);
int RunHeadlessHost(const HostFaceOptions& options);

// The server a host runs for its options.
struct ServerSessionOptions;
ServerSessionOptions HostServerOptions(const HostFaceOptions& options);

// A stopped host's exit status: kExitNotSaved when its server could not save every character, else
// what the play returned.
class HostSession;
int HostExitStatus(const HostSession& host, int played);

}  // namespace dm::app
