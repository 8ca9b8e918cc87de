#pragma once
// HostSession: a server that its own user plays in. The server session serves the world (and, with a
// port, other clients); the host's client shares that very world over the in-process link, so its
// commands run directly and nothing is copied. Frame() runs the server's frame, then the client's.
#include <memory>

#include "app/client_session.h"
#include "app/server_session.h"

namespace dm::app {

class HostSession {
public:
    explicit HostSession(ServerSessionOptions server, ClientSessionOptions client = {});
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Starts the server and connects the host's client to it; empty on success, else why not.
    std::string Start();
    void Frame();
    // The server stops (saving everyone, the host's character too); the host's client sees the link end.
    void Stop();
    // An error that ended the host's own connection stops the host too (at the next Frame).
    bool Stopped() const { return !server_->IsRunning(); }
    // After Stop: the characters the server could not save.
    size_t UnsavedAtStop() const { return server_->UnsavedAtStop(); }

    ServerSession& server() { return *server_; }
    ClientSession& client() { return *client_; }

private:
    std::unique_ptr<ServerSession> server_;
    std::unique_ptr<ClientSession> client_;
    ClientSessionOptions clientOptions_;
    bool stopWanted_ = false;
};

}  // namespace dm::app
