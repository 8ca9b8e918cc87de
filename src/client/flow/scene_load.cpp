/*
 * Walks a list of steps with a single index, running at most one per call, so the caller sets the
 * pace.
 */
#include "client/flow/scene_load.h"

#include "engine/core/log.h"

namespace dm {

void SceneLoad::Advance() {
    if (isDone()) return;
    Step& step = steps_[next_];
    // A step that is not ready holds back all later ones.
    if (step.ready && !step.ready()) return;
    if (!step.what.empty()) log::Info("loading: {}", step.what);
    if (step.run) step.run();
    ++next_;
}

float SceneLoad::progress() const { return steps_.empty() ? 1.0f : float(next_) / float(steps_.size()); }

}  // namespace dm
