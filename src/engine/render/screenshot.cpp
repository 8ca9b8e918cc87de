/*
 * Moves pictures between OpenGL, memory and image files, with Pixels as the common form: tightly
 * packed R, G, B, A bytes, top row first. ReadFramebuffer and LoadImage both produce that layout
 * and SavePng expects it, so a picture from either can be saved or compared pixel by pixel through
 * At.
 */
#include "engine/render/screenshot.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/gl_api.h"

namespace dm {

uint32_t Pixels::At(int x, int y) const {
    // Outside the picture the result is 0, which a fully transparent black pixel gives too.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    const uint8_t* p = &rgba[(size_t(y) * size_t(width) + size_t(x)) * 4];
    // Red ends up in the top byte: the bytes 12 34 56 FF (hex) become 0x123456FF.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

Pixels ReadFramebuffer(int width, int height) {
    Pixels out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    std::vector<uint8_t> bottomUp(size_t(width) * size_t(height) * 4);
    // Rows must follow each other without padding to fit the buffer; an alignment of 8 would pad
    // rows of odd width. The setting stays in force afterwards.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    out.rgba.resize(bottomUp.size());
    // OpenGL returns the bottom row first, so rows are copied in reverse: with a height of 3, row
    // 0 comes from row 2.
    const size_t row = size_t(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out.rgba[size_t(y) * row], &bottomUp[size_t(height - 1 - y) * row], row);
    return out;
}

bool SavePng(const Pixels& pixels, const std::filesystem::path& file) {
    if (pixels.width <= 0 || pixels.height <= 0) {
        log::Error("render: no picture to write to {}", file.string());
        return false;
    }
    // ABGR8888 is R, G, B, A in memory order on little-endian machines: how ReadPixels left them.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(pixels.rgba.data()), pixels.width, pixels.height, 32, pixels.width * 4,
        SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888);
    // The surface borrows the bytes of `pixels` and does not own them, so freeing it later leaves
    // the vector untouched.
    if (!surface) {
        log::Error("render: cannot wrap the picture for {}: {}", file.string(), SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.c_str()) == 0;
    if (!ok) log::Error("render: cannot write {}: {}", file.string(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

Pixels LoadImage(const std::filesystem::path& file) {
    Pixels out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return out;
    // Brings palette, RGB and other formats to the one byte order Pixels uses.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(
        loaded, SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return out;
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    // Copied row by row because a surface's pitch may be larger than its width times 4.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(&out.rgba[size_t(y) * size_t(rgba->w) * 4], static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    size_t(rgba->w) * 4);
    SDL_FreeSurface(rgba);
    return out;
}

}  // namespace dm
