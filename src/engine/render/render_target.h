#pragma once
// RenderTarget: an offscreen picture of a fixed size (a framebuffer with a colour texture and a depth
// buffer). Between Bind and Unbind, Renderer3D draws into it instead of the window; its texture can then
// be shown as an interface icon (UiRenderer::IconTarget). Needs the window's OpenGL context current.
#include <memory>

namespace dm {

class RenderTarget {
public:
    // Null, logged, when the driver refuses the framebuffer.
    static std::unique_ptr<RenderTarget> Create(int width, int height);
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    void Bind() const;
    // Back to the window's own framebuffer.
    static void Unbind();

    unsigned texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    RenderTarget() = default;
    unsigned framebuffer_ = 0, texture_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace dm
