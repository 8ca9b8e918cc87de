#pragma once
// SceneLoad: a scene that loads a step per frame on the main thread, so the window keeps drawing (the
// loading screen's bar) while the world is built. The steps are the program's: read the scene, build
// the navigation mesh, place the objects, open the login screen.
#include <functional>
#include <string>
#include <vector>

namespace dm {

class SceneLoad {
public:
    struct Step {
        std::string what;  // for the log
        std::function<void()> run;
        // A step that waits for something outside (the server's answer) runs once this holds; unset: at once.
        std::function<bool()> ready = {};
    };

    explicit SceneLoad(std::vector<Step> steps) : steps_(std::move(steps)) {}

    // Runs the next step when it is ready; nothing once done.
    void Advance();
    bool isDone() const { return next_ >= steps_.size(); }
    // Steps done over all steps, 0 to 1; 1 for a load without steps.
    float progress() const;

private:
    std::vector<Step> steps_;
    size_t next_ = 0;
};

}  // namespace dm
