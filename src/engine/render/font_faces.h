#pragma once
// The interface font's three faces: the regular pixel font Dear ImGui ships, and a bold and an italic
// face made from its glyphs here, pixel by pixel, so that every face of a text lines up on the same
// pixel grid. Bold: each glyph's ink widened by one pixel to the right (and one pixel more advance).
// Italic: each row shifted right by a pixel for every four rows above the baseline.
//
// Internal to engine/render: the faces go into ImGui's font atlas before its texture is made.
#include <cstddef>
#include <cstdint>
#include <vector>

struct ImFont;
struct ImFontAtlas;

namespace dm {

// Coverage of one glyph, rows from the top.
struct GlyphBitmap {
    int width = 0, height = 0;
    std::vector<uint8_t> alpha;  // width * height

    uint8_t At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height ? alpha[size_t(y * width + x)] : 0;
    }
    bool operator==(const GlyphBitmap&) const = default;
};

// One pixel wider: every pixel takes the stronger of itself and its left neighbour.
GlyphBitmap Embolden(const GlyphBitmap& glyph);
// Row y (0 at the top) moves right by (baselineRow - y) / 4 pixels, rows at and below the baseline not
// at all; the bitmap grows by the largest shift. `baselineRow` is the baseline counted in the bitmap's
// own rows (it may lie outside them).
GlyphBitmap Slant(const GlyphBitmap& glyph, int baselineRow);

struct InterfaceFaces {
    ImFont* regular = nullptr;
    ImFont* bold = nullptr;
    ImFont* italic = nullptr;
};

// Adds the three faces to an empty atlas and builds it; the regular face is the atlas's first font
// (ImGui's default). Faces that cannot be made are null and the regular face stands in for them.
InterfaceFaces BuildInterfaceFaces(ImFontAtlas& atlas);

}  // namespace dm
