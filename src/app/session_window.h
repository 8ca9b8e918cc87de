#pragma once
// The windowed `drossmoor host` and `drossmoor client`: the headless faces' sessions shown in the game
// window. QuickStartSession is the world screen's GameSession over a client session (a pure client's or
// a host's own) that the quick start drives into the world: log in, create the character when missing,
// select it; the window shows the world from the first frame and the local player once it exists.
#include <functional>
#include <string>

#include "app/client_session.h"
#include "app/quick_start.h"
#include "client/window/game_session.h"

namespace dm::app {

class QuickStartSession : public GameSession {
public:
    // `frame` runs one frame of whatever owns `client` (the host's frame, or the client's own).
    QuickStartSession(ClientSession& client, QuickStartPlan plan, std::function<void()> frame);

    void Step(double dt) override;
    GameWorld* world() override { return &client_.world(); }
    Player* localPlayer() override { return client_.localPlayer(); }
    const SceneDefinition* scene() const override;
    ClientReplication* replication() override;
    void Quit() override;
    bool Finished() const override;
    std::string error() const override { return error_; }

private:
    ClientSession& client_;
    QuickStart start_;
    std::function<void()> frame_;
    bool quitting_ = false;
    std::string error_;
};

}  // namespace dm::app
