#pragma once
// WindowScript: a run of the window driven by a script instead of a person, for pictures of any window
// and for trying the game as a player would. The steps go through the window's real input: key presses,
// typing and clicks are SDL events pushed onto the window's queue, read by the frame like a user's. A
// script is a list of steps, one per line or separated by ';' ('#' starts a comment line):
//   wait SECONDS        let the game run that long
//   key NAME            press a key and let it go a frame later (SDL key names: "I", "Return", "Tab")
//   type TEXT           type the rest of the step into the focused text field
//   click X Y           a left click at window pixels X, Y (pressed one frame, released the next)
//   screenshot FILE     write a PNG of the window as drawn this frame
// and the verbs the program adds (AddVerb), which act on the game itself (target an object, walk to it).
// The steps start once the screen has finished starting; the run ends after the last one.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dm {

class Window;

class WindowScript {
public:
    struct Step {
        int line = 0;  // where it stands in the script, for messages
        std::string verb;
        std::vector<std::string> args;  // `type` keeps its whole text as one argument
    };
    // A verb of the program's: acts at once and returns what went wrong, empty when it went well.
    using Verb = std::function<std::string(const std::vector<std::string>& args)>;

    // The steps of `text`; nullopt with `error` set ("script line 3: ...") when a step is malformed. The
    // program's verbs are checked by Validate, once they are added.
    static std::optional<WindowScript> Parse(const std::string& text, std::string& error);

    void AddVerb(const std::string& name, size_t argCount, Verb run);
    // Empty when every step names a known verb with the arguments it takes.
    std::string Validate() const;

    // Before the frame's events are read: pushes the input the current step makes and runs the steps
    // that take no time, up to the next one that does.
    void BeforeFrame(double dt, uint32_t windowId);
    // After the frame is drawn: writes the screenshot a step asked for.
    void AfterFrame(const Window& window);

    // Every step ran, its key is up again and its screenshot written; or a step failed.
    bool Done() const { return failed() || (next_ >= steps_.size() && !release_ && screenshotDue_.empty()); }
    bool failed() const { return !error_.empty(); }
    // What stopped the run early, with the step's line.
    const std::string& error() const { return error_; }
    const std::vector<Step>& steps() const { return steps_; }

private:
    struct Custom {
        size_t argCount = 0;
        Verb run;
    };

    void Fail(const Step& step, const std::string& what);

    std::vector<Step> steps_;
    std::map<std::string, Custom> verbs_;
    size_t next_ = 0;
    double waited_ = 0;          // seconds spent in the current `wait`
    int release_ = 0;            // 1: the key or button of the last step goes up this frame
    Step releasing_;             // the step whose key or button goes up
    std::string screenshotDue_;  // file of a `screenshot` step, written after this frame is drawn
    std::string error_;
};

}  // namespace dm
