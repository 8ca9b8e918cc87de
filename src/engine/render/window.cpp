#include "engine/render/window.h"

#include <dlfcn.h>
#include <link.h>
#include <malloc.h>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"
#include "engine/render/screenshot.h"

namespace dm {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The GL driver and D-Bus keep one-time allocations in their globals. When SDL unloads them at shutdown
// those globals vanish and LeakSanitizer reports the allocations as leaks it cannot even name. Under the
// sanitizers every library loaded so far therefore stays loaded to the end of the process.
void PinLoadedLibraries() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD);
            return 0;
        },
        nullptr);
}
#else
void PinLoadedLibraries() {}
#endif

// OpenGL drivers, Mesa's software renderer most of all, allocate and free buffers of hundreds of
// kilobytes every frame. By default glibc gives that memory back to the system at once and faults it in
// again the next frame, which costs a software-rendered frame more than a millisecond. A process with a
// window keeps freed memory instead.
void KeepFreedMemory() {
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error("render: no video ({})", SDL_GetError());
        return nullptr;
    }
    KeepFreedMemory();
    std::unique_ptr<Window> w(new Window());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                  options.height, flags);
    if (!w->window_) {
        log::Error("render: cannot open a window ({})", SDL_GetError());
        return nullptr;  // the destructor gives the video subsystem back
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        log::Error("render: no OpenGL 3.3 core context ({})", SDL_GetError());
        return nullptr;
    }
    PinLoadedLibraries();
    if (!gl::Load()) return nullptr;
    w->vsync_ = options.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!options.vsync) SDL_GL_SetSwapInterval(0);
    w->RefreshSize();
    log::Info("render: {}x{} window, {}", w->width_, w->height_, w->RendererName());
    return w;
}

Window::~Window() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::PollEvents(const std::function<void(const SDL_Event&)>& handler) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) shouldClose_ = true;
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == Id()) {
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) shouldClose_ = true;
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)
                RefreshSize();
        }
        if (handler) handler(e);
    }
}

void Window::RefreshSize() {
    SDL_GetWindowSize(window_, &width_, &height_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
}

std::string Window::RendererName() const {
    const auto* name = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    return name ? name : "";
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::Finish() const { gl::Finish(); }

bool Window::Screenshot(const std::filesystem::path& file) const {
    gl::ReadBuffer(GL_BACK);
    return SavePng(ReadFramebuffer(drawableWidth_, drawableHeight_), file);
}

}  // namespace dm
