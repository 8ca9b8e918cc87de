#include "engine/render/font_faces.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace dm {

GlyphBitmap Embolden(const GlyphBitmap& glyph) {
    GlyphBitmap out{glyph.width + 1, glyph.height, {}};
    out.alpha.resize(size_t(out.width * out.height));
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            out.alpha[size_t(y * out.width + x)] = std::max(glyph.At(x, y), glyph.At(x - 1, y));
    return out;
}

namespace {
int SlantShift(int row, int baselineRow) { return std::max(0, baselineRow - row) / 4; }
}  // namespace

GlyphBitmap Slant(const GlyphBitmap& glyph, int baselineRow) {
    const int extra = glyph.height > 0 ? SlantShift(0, baselineRow) : 0;
    GlyphBitmap out{glyph.width + extra, glyph.height, {}};
    out.alpha.assign(size_t(out.width * out.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        const int shift = SlantShift(y, baselineRow);
        for (int x = 0; x < glyph.width; ++x) out.alpha[size_t(y * out.width + x + shift)] = glyph.At(x, y);
    }
    return out;
}

namespace {

// A glyph of the regular face as it lies in a built atlas.
struct SourceGlyph {
    ImWchar codepoint;
    float x0, y0, advance;
    GlyphBitmap bitmap;
};

std::vector<SourceGlyph> ReadGlyphs(ImFontAtlas& atlas, const ImFont& font) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    std::vector<SourceGlyph> glyphs;
    if (!pixels) return glyphs;
    for (const ImFontGlyph& g : font.Glyphs) {
        SourceGlyph s{ImWchar(g.Codepoint), g.X0, g.Y0, g.AdvanceX, {}};
        const int u = int(std::lround(g.U0 * float(width))), v = int(std::lround(g.V0 * float(height)));
        s.bitmap.width = std::max(0, int(std::lround((g.U1 - g.U0) * float(width))));
        s.bitmap.height = std::max(0, int(std::lround((g.V1 - g.V0) * float(height))));
        s.bitmap.alpha.resize(size_t(s.bitmap.width * s.bitmap.height));
        for (int y = 0; y < s.bitmap.height; ++y)
            for (int x = 0; x < s.bitmap.width; ++x) {
                const int px = u + x, py = v + y;
                s.bitmap.alpha[size_t(y * s.bitmap.width + x)] =
                    px < width && py < height ? pixels[size_t(py * width + px)] : 0;
            }
        glyphs.push_back(std::move(s));
    }
    return glyphs;
}

struct PendingGlyph {
    int rect;
    GlyphBitmap bitmap;
};

// A face of its own in the atlas: the default font's metrics with only the blank rasterized; every
// other glyph is a custom one, made from the regular face's.
ImFont* AddDerivedFace(ImFontAtlas& atlas, const std::vector<SourceGlyph>& source, float ascent, bool bold,
                       std::vector<PendingGlyph>& pending) {
    static const ImWchar kBlankOnly[] = {0x20, 0x20, 0};
    ImFontConfig config;
    config.GlyphRanges = kBlankOnly;
    ImFont* face = atlas.AddFontDefault(&config);
    if (!face) return nullptr;
    for (const SourceGlyph& g : source) {
        if (g.codepoint == 0x20) continue;
        GlyphBitmap made = bold ? Embolden(g.bitmap) : Slant(g.bitmap, int(ascent - g.y0));
        if (made.width <= 0 || made.height <= 0) continue;
        const float advance = bold ? g.advance + 1 : g.advance;
        const int rect = atlas.AddCustomRectFontGlyph(face, g.codepoint, made.width, made.height, advance,
                                                      ImVec2(g.x0, g.y0));
        pending.push_back({rect, std::move(made)});
    }
    return face;
}

}  // namespace

namespace {

bool Readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char first[4] = {};
    return in.read(first, sizeof first) && in.gcount() == sizeof first;
}

// The DejaVu faces from `folder`, or all null when its regular face is not there.
InterfaceFaces AddTrueTypeFaces(ImFontAtlas& atlas, const std::string& folder) {
    InterfaceFaces faces;
    const std::string regular = folder + "/DejaVuSans.ttf";
    if (!Readable(regular)) return faces;
    // Latin with its supplement and extended A: the names players type and the typographic marks.
    static const ImWchar kRanges[] = {0x0020, 0x017F, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC, 0};
    auto add = [&](const std::string& file) -> ImFont* {
        if (!Readable(file)) return nullptr;
        ImFontConfig config;
        // One texel per pixel: the world labels copy glyphs from the texture pixel by pixel.
        config.OversampleH = 1;
        config.OversampleV = 1;
        config.PixelSnapH = true;
        return atlas.AddFontFromFileTTF(file.c_str(), kInterfaceFontPixels, &config, kRanges);
    };
    faces.regular = add(regular);
    if (!faces.regular) return {};
    faces.bold = add(folder + "/DejaVuSans-Bold.ttf");
    faces.italic = add(folder + "/DejaVuSans-Oblique.ttf");
    faces.scalable = true;
    return faces;
}

}  // namespace

InterfaceFaces BuildInterfaceFaces(ImFontAtlas& atlas, const char* fontFolder) {
    if (fontFolder) {
        InterfaceFaces faces = AddTrueTypeFaces(atlas, fontFolder);
        if (faces.regular && atlas.Build()) return faces;
        atlas.Clear();
    }
    InterfaceFaces faces;
    // The regular glyphs are read from an atlas of their own: the derived faces' sizes must be known
    // before the real atlas is packed.
    std::vector<SourceGlyph> source;
    float ascent = 0;  // the baseline, in rows from the top of a line
    {
        ImFontAtlas scratch;
        ImFont* regular = scratch.AddFontDefault();
        if (regular && scratch.Build()) {
            source = ReadGlyphs(scratch, *regular);
            ascent = regular->Ascent;
        }
    }
    faces.regular = atlas.AddFontDefault();
    std::vector<PendingGlyph> pending;
    if (!source.empty()) {
        faces.bold = AddDerivedFace(atlas, source, ascent, true, pending);
        faces.italic = AddDerivedFace(atlas, source, ascent, false, pending);
    }
    if (!atlas.Build()) return {faces.regular, nullptr, nullptr};
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    for (const PendingGlyph& p : pending) {
        const ImFontAtlasCustomRect* r = atlas.GetCustomRectByIndex(p.rect);
        if (!r->IsPacked()) continue;
        for (int y = 0; y < p.bitmap.height; ++y)
            for (int x = 0; x < p.bitmap.width; ++x)
                pixels[size_t((r->Y + y) * width + r->X + x)] = p.bitmap.At(x, y);
    }
    return faces;
}

}  // namespace dm
