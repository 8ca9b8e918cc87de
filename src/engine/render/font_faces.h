#pragma once
// The interface font's three faces. The usual ones are DejaVu Sans (regular, bold, oblique) from the
// system's font folder, rasterized by Dear ImGui's TrueType support at a size that reads well at 720p
// and is drawn smoothly when scaled. Without those files the pixel font Dear ImGui ships stands in, with
// a bold and an italic face made from its glyphs here, pixel by pixel, so that every face of a text
// lines up on the same pixel grid. Bold: each glyph's ink widened by one pixel to the right (and one
// pixel more advance). Italic: each row shifted right by a pixel for every four rows above the baseline.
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
    bool scalable = false;  // TrueType faces (smooth sampling); false for the pixel font
};

// Where the system keeps DejaVu (Debian's fonts-dejavu-core), and the size of the interface text in
// pixels: a line of 16 pixels stays readable on a 720-line window and on a phone held sideways.
inline constexpr const char* kSystemFontFolder = "/usr/share/fonts/truetype/dejavu";
inline constexpr float kInterfaceFontPixels = 16;

// Adds the three faces to an empty atlas and builds it; the regular face is the atlas's first font
// (ImGui's default). The TrueType faces come from `fontFolder`; when its regular face is missing or
// unreadable the pixel faces are built instead. Faces that cannot be made are null and the regular face
// stands in for them.
InterfaceFaces BuildInterfaceFaces(ImFontAtlas& atlas, const char* fontFolder = kSystemFontFolder);

}  // namespace dm
