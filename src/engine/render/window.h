#pragma once
// The client's window: SDL2 with an OpenGL 3.3 core context, the events of the window system, the
// buffer swap and screenshots. It runs on desktops, phones and headless under Xvfb with Mesa's software
// renderer (see virtual_display.h for tests and benchmarks).
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/math.h"

namespace dm {

struct WindowOptions {
    std::string title = "Drossmoor";
    int width = 1280;
    int height = 720;
    bool resizable = true;
    bool vsync = true;    // off: frames as fast as they are drawn, for benchmarks
    bool hidden = false;  // a window nobody sees: it still draws and takes screenshots
};

class Window {
public:
    // Opens the window with its context current and the OpenGL functions loaded; null, with one error
    // logged, when there is no display or no OpenGL 3.3 core context.
    static std::unique_ptr<Window> Open(const WindowOptions& options = {});
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Takes every pending event. A quit request or the window's close button sets ShouldClose(); a resize
    // updates Size() and DrawableSize(). Each event then goes to `handler`, when there is one.
    void PollEvents(const std::function<void(const SDL_Event&)>& handler = {});
    bool ShouldClose() const { return shouldClose_; }
    void RequestClose() { shouldClose_ = true; }

    // In the window system's units, which the interface and the mouse use.
    Vector2 Size() const { return {float(width_), float(height_)}; }
    // In pixels, which OpenGL draws (larger than Size() on high-density screens).
    int DrawableWidth() const { return drawableWidth_; }
    int DrawableHeight() const { return drawableHeight_; }
    bool VsyncEnabled() const { return vsync_; }
    // The OpenGL renderer's name, "llvmpipe (...)" under Mesa's software renderer.
    std::string RendererName() const;

    void Swap();
    // Waits until everything drawn so far is finished: for benchmarks that time the drawing itself.
    void Finish() const;
    // Writes what was drawn since the last Swap() as a PNG file; false, logged, when it cannot.
    bool Screenshot(const std::filesystem::path& file) const;

    SDL_Window* Handle() const { return window_; }
    SDL_GLContext GlContext() const { return context_; }
    uint32_t Id() const { return SDL_GetWindowID(window_); }

private:
    Window() = default;
    void RefreshSize();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool shouldClose_ = false;
    bool vsync_ = false;
    int width_ = 0, height_ = 0, drawableWidth_ = 0, drawableHeight_ = 0;
};

}  // namespace dm
