/*
 * Builds a framebuffer with a colour texture and a depth buffer in the current OpenGL context and
 * frees all three with the object. Create leaves the window's framebuffer bound, so drawing is
 * redirected only after Bind. Bind does not touch the viewport, which the code drawing into the
 * picture has to set.
 */
#include "engine/render/render_target.h"

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace dm {

std::unique_ptr<RenderTarget> RenderTarget::Create(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    // Owned from the first step, so the early return below frees the ids made so far through the
    // destructor.
    std::unique_ptr<RenderTarget> t(new RenderTarget());
    t->width_ = width;
    t->height_ = height;
    gl::GenTextures(1, &t->texture_);
    gl::BindTexture(GL_TEXTURE_2D, t->texture_);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The texture has a single level, while OpenGL's default minifying filter expects a full chain
    // of smaller ones. Without this setting the texture would count as incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    gl::GenRenderbuffers(1, &t->depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, t->depth_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl::BindRenderbuffer(GL_RENDERBUFFER, 0);
    gl::GenFramebuffers(1, &t->framebuffer_);
    gl::BindFramebuffer(GL_FRAMEBUFFER, t->framebuffer_);
    gl::FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t->texture_, 0);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t->depth_);
    const GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::Warning("render: an offscreen picture of {}x{} is refused (status {:#x})", width, height, status);
        return nullptr;
    }
    return t;
}

RenderTarget::~RenderTarget() {
    // Ids still 0 were never made and are skipped.
    if (framebuffer_) gl::DeleteFramebuffers(1, &framebuffer_);
    if (depth_) gl::DeleteRenderbuffers(1, &depth_);
    if (texture_) gl::DeleteTextures(1, &texture_);
}

void RenderTarget::Bind() const { gl::BindFramebuffer(GL_FRAMEBUFFER, framebuffer_); }

void RenderTarget::Unbind() { gl::BindFramebuffer(GL_FRAMEBUFFER, 0); }

}  // namespace dm
