/*
 * Waits out a short delay, then hands its load to the loading screen or, without one, runs it to
 * the end itself.
 */
#include "client/flow/scene_switcher.h"

#include "engine/core/log.h"

namespace dm {

SceneSwitcher::SceneSwitcher(SceneLoad worldScene) : load_(std::move(worldScene)) {}

void SceneSwitcher::Update(double dt) {
    if (started_) return;
    if (!waited_) {
        log::Info("Wait for it...");
        waited_ = 0.0;
        return;
    }
    *waited_ += dt;
    // The small tolerance lets frame times whose sum falls a rounding error short of the delay
    // still count.
    if (*waited_ + 1e-9 < kDelay) return;
    log::Info("Starting to change scene.");
    started_ = true;
    if (LoadingScreen* screen = LoadingScreen::Instance()) {
        screen->Show(load_);
    } else {
        // Nothing to show it on: load all at once.
        while (!load_.isDone()) load_.Advance();
    }
}

}  // namespace dm
