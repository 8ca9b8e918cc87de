#pragma once
// SceneSession: a world of one scene in this process, with no networking: server and client at once, its
// clock advanced by the frames it is stepped with. The login screen shows it behind its windows; with
// AddLocalPlayer it is a world to play in alone, which the window tests and the client benchmark use.
#include <filesystem>
#include <memory>
#include <string>

#include "client/window/game_session.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/scene/world.h"

namespace dm {

class SceneSession : public GameSession {
public:
    // Loads `sceneName` from the current content (see SetCurrentContent); error() tells what failed.
    explicit SceneSession(const std::string& sceneName, uint64_t seed = 1);
    ~SceneSession() override;

    // A character of `className` at the class's first start position with the class's skills, as a new
    // character has them, at full health and mana; it becomes the local player. Null, with error() set, when the class is unknown.
    Player* AddLocalPlayer(const std::string& className, const std::string& characterName);

    void Step(double dt) override;
    GameWorld* world() override { return world_.get(); }
    Player* localPlayer() override;
    const SceneDefinition* scene() const override { return scene_; }
    void Quit() override { finished_ = true; }
    bool Finished() const override { return finished_ || !error_.empty(); }
    std::string error() const override { return error_; }

private:
    ManualClock clock_;
    Random random_;
    World objects_;
    std::unique_ptr<GameWorld> world_;
    const SceneDefinition* scene_ = nullptr;
    ObjectId localPlayer_ = kNoObject;
    bool finished_ = false;
    std::string error_;
};

}  // namespace dm
