#pragma once
// The world screen's GameSession over a client session (a pure client's or a host's own).
// ClientGameSession shows a client that is in the world or on its way there; QuickStartSession is the
// windowed `drossmoor host` and `drossmoor client`, whose quick start drives the client into the world
// (log in, create the character when missing, select it) while the window shows the world from the
// first frame and the local player once it exists.
#include <chrono>
#include <functional>
#include <string>

#include "app/client_session.h"
#include "app/quick_start.h"
#include "client/window/game_session.h"

namespace dm::app {

class ClientGameSession : public GameSession {
public:
    // `frame` runs one frame of whatever owns `client` (the host's frame, or the client's own).
    ClientGameSession(ClientSession& client, std::function<void()> frame);

    void Step(double dt) override;
    GameWorld* world() override { return &client_.world(); }
    Player* localPlayer() override { return client_.localPlayer(); }
    const SceneDefinition* scene() const override;
    // On a host, what the host's player does not observe stays in the shared world but is not shown, as a
    // pure client would not have it; a pure client holds only what it observes.
    std::function<bool(const Entity&)> visibility() override;
    ClientReplication* replication() override;
    // The transport's round trip to the server; 0 on a host, whose client is in the server's process.
    double latency() const override { return client_.IsHostClient() ? 0 : client_.time().RoundTripTime(); }
    double packetLoss() const override { return client_.net().PacketLoss(); }
    bool reconnecting() const override { return client_.Reconnecting(); }
    // Leaves through the connection: the session finishes once the client is offline.
    void Quit() override;
    bool Finished() const override;
    std::string error() const override { return error_; }

protected:
    // After each frame while not quitting: what drives the client on.
    virtual void AfterFrame() {}
    // From when on a lost connection is a failure ("left the world").
    virtual bool InWorld() const { return true; }

    ClientSession& client_;
    std::string error_;

private:
    std::function<void()> frame_;
    bool quitting_ = false;
};

class QuickStartSession : public ClientGameSession {
public:
    // `leaveAfter` seconds in the world (0: never), the player leaves as the quit button would.
    QuickStartSession(ClientSession& client, QuickStartPlan plan, std::function<void()> frame, double leaveAfter = 0);

private:
    void AfterFrame() override;
    bool InWorld() const override { return start_.InWorld(); }

    QuickStart start_;
    double leaveAfter_ = 0;
    std::chrono::steady_clock::time_point inWorldSince_;
};

}  // namespace dm::app
