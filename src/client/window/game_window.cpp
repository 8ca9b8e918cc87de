/*
 * Opens the window with its renderers and runs a Screen in it, frame by frame. RunGameWindow works
 * out the frame's length, lets the script act around GameWindow::Frame, and then either takes the
 * screenshot and returns or swaps and sleeps. The window's input state, interface and overlay live
 * in GameWindow and are shared by the stages of a frame. A failed opening comes back as null with
 * an error text and ends the run with exit code 1.
 */
#include "client/window/game_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>

#include "client/icons/icon_painter.h"
#include "client/window/screen.h"
#include "client/window/window_script.h"
#include "content/content.h"
#include "engine/core/log.h"
#include "engine/render/sdl_input.h"
#include "engine/ui/ui_scale.h"

namespace dm {

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }

// Counts only while this thread runs, so time spent asleep or waiting is left out.
double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Times one part of the frame from its construction to Stop().
class PartTimer {
public:
    // The member initializers below read both clocks, so timing starts where the timer is
    // declared.
    explicit PartTimer(FrameTimes::Part& part) : part_(part) {}
    void Stop() {
        part_.wall = Since(wall_);
        part_.cpu = ThreadCpuSeconds() - cpu_;
    }

private:
    FrameTimes::Part& part_;
    WallClock::time_point wall_ = WallClock::now();
    double cpu_ = ThreadCpuSeconds();
};

// A frame that took longer (a stall, a debugger) counts as this long, so the world never jumps far.
constexpr double kLongestFrame = 0.25;

}  // namespace

// `error` must be empty on entry, as it also serves as the success flag: each step runs only while
// it is empty, which keeps the first failure's text. The window comes first because the interface
// renderer is made from it.
std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<GameWindow> w(new GameWindow());
    w->window_ = Window::Open(options);
    if (!w->window_) error = "the window did not open (is there a display?)";
    if (error.empty() && !(w->renderer_ = Renderer3D::Create())) error = "the world renderer did not start";
    if (error.empty() && !(w->uiRenderer_ = UiRenderer::Create(*w->window_)))
        error = "the interface renderer did not start";
    if (!error.empty()) {
        log::Error("{}", error);
        return nullptr;
    }
    // Scale and screen size are set here so that they already hold when the caller lets the screen
    // build its widgets.
    w->uiRenderer_->uiScale = ui::UiScaleFor(w->window_->Size());
    w->ui_.SetScreenSize(ui::LogicalScreenFor(w->window_->Size()));
    return w;
}

void GameWindow::RefreshIcons() {
    if (ContentGeneration() == iconsOfContent_) return;
    const icons::Atlas atlas = icons::BuildAtlas();
    // Painting reads the registries, which may load them and so move the generation: take it after.
    iconsOfContent_ = ContentGeneration();
    std::vector<UiRenderer::AtlasIcon> placed;
    placed.reserve(atlas.icons.size());
    // Icons are square: the one size serves as width and height.
    for (const icons::AtlasEntry& e : atlas.icons) placed.push_back({e.name, e.x, e.y, e.size, e.size});
    uiRenderer_->SetIconAtlas(atlas.width, atlas.height, atlas.rgba.data(), placed);
}

FrameTimes GameWindow::Frame(Screen& screen, double dt, bool finish) {
    FrameTimes times;
    // Has to come before the events, which write this frame's input into the state.
    input_.BeginFrame();
    window_->PollEvents([&](const SDL_Event& e) {
        uiRenderer_->ProcessEvent(e);
        TranslateEvent(e, input_, window_->Size());
    });
    // Tab moves between the fields of a form; the interface renderer leaves it to the interface.
    if (input_.KeyDown(ui::KeyCode::Tab))
        ui_.Key(ui::KeyCode::Tab, input_.Key(ui::KeyCode::LeftShift) || input_.Key(ui::KeyCode::RightShift));

    PartTimer update(times.update);
    screen.Update(ScreenFrame{ui_, input_, dt, window_->Size()});
    update.Stop();

    PartTimer world(times.world);
    // The overlay is filled by DrawWorld and projected only when the interface is drawn. Clearing
    // it here, not at the end, keeps the last frame's texts readable through overlay().
    overlay_.Clear();
    screen.DrawOffscreen(*renderer_, *uiRenderer_);
    const std::optional<Camera> camera = screen.WorldCamera();
    // Begin and End run even without a camera, with a default one; then only DrawWorld is left
    // out.
    renderer_->Begin(camera.value_or(Camera()), window_->DrawableWidth(), window_->DrawableHeight());
    if (camera) screen.DrawWorld(*renderer_, overlay_);
    renderer_->End();
    // OpenGL may carry out commands after the calls return; without the wait the time would miss
    // work still queued.
    if (finish) window_->Finish();
    world.Stop();

    PartTimer interface(times.interface);
    // Comes after the screen's update, so content changed there has its icons in this same frame.
    RefreshIcons();
    ui_.Update(dt);
    uiRenderer_->uiScale = ui::UiScaleFor(window_->Size());
    // Labels are projected to the window's size, while the world is drawn in drawable pixels; on a
    // high-density display the two differ.
    uiRenderer_->Draw(ui_, input_, camera ? overlay_.Project(*camera, window_->Size()) : std::vector<ScreenLabel>());
    if (finish) window_->Finish();
    interface.Stop();
    return times;
}

GameWindowResult RunGameWindow(Screen& screen, const GameWindowOptions& options) {
    GameWindowResult result;
    auto gameWindow = GameWindow::Open(options.window, result.error);
    if (!gameWindow) {
        result.exitCode = 1;
        return result;
    }
    screen.Open(gameWindow->ui());

    // With a fixed frame time the screenshot waits for a number of frames instead of wall-clock time; 0:
    // it waits for the time. (A plain number: GCC 12 took an optional here for one read uninitialized.)
    const int screenshotFrame = options.fixedFrameTime && *options.fixedFrameTime > 0
                                    ? std::max(1, int(std::lround(options.screenshotAfter / *options.fixedFrameTime)))
                                    : 0;
    const auto start = WallClock::now();
    auto last = start;
    while (!gameWindow->window().ShouldClose() && !screen.Finished()) {
        const auto now = WallClock::now();
        const double dt = screenshotFrame > 0
                              ? *options.fixedFrameTime
                              : std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kLongestFrame);
        last = now;
        // Chosen once a frame, so BeforeFrame and AfterFrame are called as a pair even if the
        // screen stops starting in between.
        WindowScript* script = screen.Starting() ? nullptr : options.script;
        if (script) script->BeforeFrame(dt, gameWindow->window().Id());
        gameWindow->Frame(screen, dt);
        ++result.frames;
        result.seconds = Since(start);
        if (script) {
            script->AfterFrame(gameWindow->window());
            if (script->Done()) {
                result.exitCode = script->failed() ? 1 : 0;
                result.error = script->error();
                return result;
            }
        }
        // With a fixed frame of 0.05 and a shot after 2 seconds, it is due from frame 40 on. The
        // test is "at least", not "equal", because a screen that is still starting puts the shot
        // off to a later frame.
        const bool shotDue =
            screenshotFrame > 0 ? result.frames >= screenshotFrame : result.seconds >= options.screenshotAfter;
        if (options.screenshot && shotDue && !screen.Starting()) {
            // Taken before the swap, after which the back buffer's contents are no longer defined.
            if (!gameWindow->window().Screenshot(*options.screenshot)) {
                result.exitCode = 1;
                result.error = "the screenshot could not be written to " + options.screenshot->string();
                log::Error("{}", result.error);
            } else {
                result.screenshotWritten = true;
                log::Info("screenshot written to {} after {} frames", options.screenshot->string(), result.frames);
            }
            return result;
        }
        gameWindow->window().Swap();
        // The screen's own cap goes before the option, and a screen that gives 0 lifts the limit.
        const double cap = screen.FrameCap().value_or(options.maxFramesPerSecond);
        // The sleep is counted from the frame's start: at a cap of 50 a frame lasts 20 ms, so 12
        // ms of work leave 8 to sleep. A frame that took longer does not sleep at all.
        if (screenshotFrame == 0 && cap > 0)
            std::this_thread::sleep_until(now + std::chrono::duration_cast<WallClock::duration>(
                                                    std::chrono::duration<double>(1.0 / cap)));
    }
    // A window closed before the screen finished counts as success.
    result.exitCode = screen.Finished() ? screen.ExitCode() : 0;
    return result;
}

}  // namespace dm
