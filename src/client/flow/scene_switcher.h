#pragma once
// SceneSwitcher: the first scene of the program. Half a second after it starts it begins loading the
// world scene and shows the loading screen for that load.
#include <optional>

#include "client/flow/loading_screen.h"
#include "client/flow/scene_load.h"

namespace dm {

class SceneSwitcher {
public:
    static constexpr double kDelay = 0.5;

    // `worldScene` is started `kDelay` seconds after the first Update, shown by LoadingScreen::Instance().
    explicit SceneSwitcher(SceneLoad worldScene);

    // Every frame with the frame time: logs "Wait for it..." at the start and "Starting to change scene."
    // when the load begins.
    void Update(double dt);
    bool started() const { return started_; }
    // The world scene is loaded.
    bool done() const { return started_ && load_.isDone(); }
    SceneLoad& load() { return load_; }

private:
    SceneLoad load_;
    std::optional<double> waited_;
    bool started_ = false;
};

}  // namespace dm
