#pragma once
// Colours as four floats in [0, 1], shared by the widgets and the renderers.
#include <cstdint>

namespace dm {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    // From 0xRRGGBBAA, the way colours are written in content and in code.
    static constexpr Color Hex(uint32_t rgba) {
        return {float((rgba >> 24) & 0xFF) / 255.0f, float((rgba >> 16) & 0xFF) / 255.0f,
                float((rgba >> 8) & 0xFF) / 255.0f, float(rgba & 0xFF) / 255.0f};
    }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Packed as bytes R, G, B, A in memory order (what OpenGL and Dear ImGui read on little-endian machines).
    uint32_t ToAbgr8() const;

    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Red() { return {1, 0, 0, 1}; }
    static constexpr Color Green() { return {0, 1, 0, 1}; }
    static constexpr Color Blue() { return {0, 0, 1, 1}; }
    static constexpr Color Yellow() { return {1, 0.92f, 0.016f, 1}; }
    static constexpr Color Magenta() { return {1, 0, 1, 1}; }
    static constexpr Color Gray(float v, float alpha = 1) { return {v, v, v, alpha}; }
};

}  // namespace dm
