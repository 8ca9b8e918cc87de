#include "client/window/game_window.h"

#include <algorithm>
#include <chrono>

#include "client/window/screen.h"
#include "engine/core/log.h"
#include "engine/render/sdl_input.h"

namespace dm {

namespace {

using WallClock = std::chrono::steady_clock;

double Since(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }

// A frame that took longer (a stall, a debugger) counts as this long, so the world never jumps far.
constexpr double kLongestFrame = 0.25;

}  // namespace

std::unique_ptr<GameWindow> GameWindow::Open(const WindowOptions& options, std::string& error) {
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
    w->ui_.SetScreenSize(w->window_->Size());
    return w;
}

FrameTimes GameWindow::Frame(Screen& screen, double dt, bool finish) {
    FrameTimes times;
    input_.BeginFrame();
    window_->PollEvents([&](const SDL_Event& e) {
        uiRenderer_->ProcessEvent(e);
        TranslateEvent(e, input_, window_->Size());
    });

    auto t = WallClock::now();
    screen.Update(ScreenFrame{ui_, input_, dt, window_->Size()});
    times.update = Since(t);

    t = WallClock::now();
    overlay_.Clear();
    const std::optional<Camera> camera = screen.WorldCamera();
    renderer_->Begin(camera.value_or(Camera()), window_->DrawableWidth(), window_->DrawableHeight());
    if (camera) screen.DrawWorld(*renderer_, overlay_);
    renderer_->End();
    if (finish) window_->Finish();
    times.world = Since(t);

    t = WallClock::now();
    ui_.Update(dt);
    uiRenderer_->Draw(ui_, input_, camera ? overlay_.Project(*camera, window_->Size()) : std::vector<ScreenLabel>());
    if (finish) window_->Finish();
    times.interface = Since(t);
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

    const auto start = WallClock::now();
    auto last = start;
    while (!gameWindow->window().ShouldClose() && !screen.Finished()) {
        const auto now = WallClock::now();
        const double dt = std::clamp(std::chrono::duration<double>(now - last).count(), 0.0, kLongestFrame);
        last = now;
        gameWindow->Frame(screen, dt);
        ++result.frames;
        result.seconds = Since(start);
        if (options.screenshot && result.seconds >= options.screenshotAfter && !screen.Starting()) {
            if (!gameWindow->window().Screenshot(*options.screenshot)) {
                result.exitCode = 1;
                result.error = "the screenshot could not be written to " + options.screenshot->string();
                log::Error("{}", result.error);
            } else {
                log::Info("screenshot written to {} after {} frames", options.screenshot->string(), result.frames);
            }
            return result;
        }
        gameWindow->window().Swap();
    }
    result.exitCode = screen.Finished() ? screen.ExitCode() : 0;
    return result;
}

}  // namespace dm
