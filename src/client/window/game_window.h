#pragma once
// The windowed program's frame loop: the window (SDL2, OpenGL 3.3) with the world and interface
// renderers, one Screen run until it finishes or the window closes, and a screenshot after a given time
// that ends the run (every windowed mode has `--screenshot FILE --screenshot-after SECONDS`).
// A frame: input, the screen's update, the world under the screen's camera, the interface's update and
// the interface over the world. GameWindow is one frame at a time (the benchmarks time its parts);
// RunGameWindow is the loop.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/render/renderer3d.h"
#include "engine/render/text_overlay.h"
#include "engine/render/ui_renderer.h"
#include "engine/render/window.h"
#include "engine/ui/input_state.h"
#include "engine/ui/ui_context.h"

namespace dm {

class Screen;
class WindowScript;

// Where a frame's time went, in seconds: wall-clock time, and the calling thread's CPU time, which
// other processes on a busy machine do not inflate (all of a software renderer's work when it runs
// on this thread, as Mesa's llvmpipe does with LP_NUM_THREADS=0).
struct FrameTimes {
    struct Part {
        double wall = 0;
        double cpu = 0;
    };
    Part update;     // the screen: session step, HUD refresh, input, camera, sounds
    Part interface;  // the interface: UiContext::Update and drawing the widgets and labels
    Part world;      // drawing the world
};

class GameWindow {
public:
    // Null, with `error` set and logged, when the window or a renderer does not start.
    static std::unique_ptr<GameWindow> Open(const WindowOptions& options, std::string& error);

    ui::UiContext& ui() { return ui_; }
    Window& window() { return *window_; }
    // The texts the last frame placed over the world, before they were projected and drawn.
    const TextOverlay& overlay() const { return overlay_; }
    // Events, the screen's update and the drawing of one frame of `dt` seconds, without the swap. With
    // `finish`, waits for the drawing to end before taking each time (for benchmarks).
    FrameTimes Frame(Screen& screen, double dt, bool finish = false);

private:
    GameWindow() = default;

    std::unique_ptr<Window> window_;
    std::unique_ptr<Renderer3D> renderer_;
    std::unique_ptr<UiRenderer> uiRenderer_;
    ui::UiContext ui_;
    ui::InputState input_;
    TextOverlay overlay_;
    // The content the icon atlas was painted from; painted again when the content changes.
    uint64_t iconsOfContent_ = ~uint64_t(0);
    void RefreshIcons();
};

struct GameWindowOptions {
    WindowOptions window;
    // Written once `screenshotAfter` seconds have passed and the screen is no longer starting.
    std::optional<std::filesystem::path> screenshot;
    double screenshotAfter = 0;
    // Set: every frame is this many seconds long for the screen whatever the wall clock says, and the
    // screenshot waits for that many frames' worth (at least one): the same frames on every machine.
    std::optional<double> fixedFrameTime;
    // Set: its steps drive the window once the screen has started, and the run ends after the last one
    // (exit code 1 when a step failed). A screenshot above still ends the run when it is due.
    WindowScript* script = nullptr;
    // Frames a second at most, whether or not the display waits for its refresh (Xvfb and some drivers
    // never do); 0: as fast as they are drawn. A fixed frame time ignores it.
    double maxFramesPerSecond = 60;
};

struct GameWindowResult {
    int exitCode = 0;  // 0: the screen finished well, the window was closed or the screenshot was written
    std::string error;
    int frames = 0;
    double seconds = 0;  // wall-clock time the loop ran
    bool screenshotWritten = false;
};

GameWindowResult RunGameWindow(Screen& screen, const GameWindowOptions& options);

}  // namespace dm
