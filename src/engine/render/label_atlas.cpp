#include "engine/render/label_atlas.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "engine/render/gl_api.h"

namespace dm {

namespace {

constexpr int kGap = 1;  // empty pixels between pictures, so that no sample reaches a neighbour
constexpr float kShadowAlpha = 0.8f;

uint8_t Byte(float v) { return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

}  // namespace

LabelAtlas::LabelAtlas(const ImFont& font) : font_(font) {}

std::unique_ptr<LabelAtlas> LabelAtlas::Create(const ImFont& font) {
    ImFontAtlas* fonts = font.ContainerAtlas;
    if (!fonts) return nullptr;
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (!pixels || width <= 0 || height <= 0) return nullptr;

    std::unique_ptr<LabelAtlas> atlas(new LabelAtlas(font));
    atlas->fontPixels_ = reinterpret_cast<const uint32_t*>(pixels);
    atlas->fontWidth_ = width;
    atlas->fontHeight_ = height;
    atlas->lineHeight_ = int(std::ceil(font.FontSize)) + 1;  // the line and the shadow below it
    atlas->pixels_.assign(size_t(kWidth) * kHeight, 0);
    gl::GenTextures(1, &atlas->texture_);
    if (!atlas->texture_) return nullptr;
    gl::BindTexture(GL_TEXTURE_2D, atlas->texture_);
    // The pictures are drawn at whole pixels like the font, so nearest sampling shows them the same.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kWidth, kHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas->pixels_.data());
    gl::BindTexture(GL_TEXTURE_2D, 0);
    return atlas;
}

LabelAtlas::~LabelAtlas() {
    if (texture_) gl::DeleteTextures(1, &texture_);
}

void LabelAtlas::BeginFrame() {
    if (!full_) return;
    // Texts used in the last frame are drawn again as they come.
    sprites_.clear();
    std::fill(pixels_.begin(), pixels_.end(), 0);
    dirtyTop_ = 0;
    dirtyBottom_ = kHeight;
    penX_ = penY_ = rowTallest_ = 0;
    full_ = false;
}

const LabelAtlas::Sprite* LabelAtlas::Find(std::string_view text) {
    if (auto it = sprites_.find(text); it != sprites_.end()) return &it->second;
    if (full_ || text.empty() || text.find('\n') != std::string_view::npos) return nullptr;
    Sprite sprite;
    if (!Draw(text, sprite)) return nullptr;
    return &sprites_.emplace(std::string(text), sprite).first->second;
}

namespace {

// A glyph's pixels in the font texture and where they go, relative to the text's top left corner.
struct GlyphPixels {
    int u0, v0, width, height;  // in the font texture
    int x, y;                   // in the text
};

}  // namespace

bool LabelAtlas::Draw(std::string_view text, Sprite& sprite) {
    // The glyphs as ImGui lays them out at the font's own size: pen positions advance by AdvanceX, and a
    // glyph's pixels may reach past the line (a descender) or the advance.
    std::vector<GlyphPixels> glyphs;
    float advance = 0;
    int minX = 0, minY = 0, maxX = 0, maxY = 0;  // the pixels of every glyph, line box included below
    const char* end = text.data() + text.size();
    for (const char* s = text.data(); s < end;) {
        unsigned int c = 0;
        const int bytes = ImTextCharFromUtf8(&c, s, end);
        s += bytes > 0 ? bytes : 1;
        const ImFontGlyph* glyph = font_.FindGlyph(ImWchar(c));
        if (!glyph) continue;
        if (glyph->Visible) {
            GlyphPixels g{int(std::lround(glyph->U0 * fontWidth_)), int(std::lround(glyph->V0 * fontHeight_)),
                          int(std::lround((glyph->U1 - glyph->U0) * fontWidth_)),
                          int(std::lround((glyph->V1 - glyph->V0) * fontHeight_)), int(std::floor(advance + glyph->X0)),
                          int(std::floor(glyph->Y0))};
            g.width = std::clamp(g.width, 0, fontWidth_ - std::clamp(g.u0, 0, fontWidth_));
            g.height = std::clamp(g.height, 0, fontHeight_ - std::clamp(g.v0, 0, fontHeight_));
            minX = std::min(minX, g.x);
            minY = std::min(minY, g.y);
            maxX = std::max(maxX, g.x + g.width);
            maxY = std::max(maxY, g.y + g.height);
            glyphs.push_back(g);
        }
        advance += glyph->AdvanceX;
    }
    const int textWidth = int(std::ceil(advance));
    const int width = textWidth + 1, height = lineHeight_;  // the line box; the shadow adds a pixel right and down
    if (textWidth <= 0 || width + kGap > kWidth) return false;

    // The glyphs' coverage over everything they touch, the line box included, and one more pixel right
    // and down for the shadow.
    maxX = std::max(maxX, width - 1);
    maxY = std::max(maxY, height - 1);
    const int areaWidth = maxX - minX + 1, areaHeight = maxY - minY + 1;
    coverage_.assign(size_t(areaWidth) * areaHeight, 0);
    for (const GlyphPixels& g : glyphs)
        for (int y = 0; y < g.height; ++y)
            for (int x = 0; x < g.width; ++x) {
                const uint8_t a = uint8_t(fontPixels_[size_t(g.v0 + y) * fontWidth_ + size_t(g.u0 + x)] >> 24);
                uint8_t& to = coverage_[size_t(g.y + y - minY) * areaWidth + size_t(g.x + x - minX)];
                to = std::max(to, a);
            }

    // White text over its black shadow, as straight (not premultiplied) colour and alpha; and the
    // rectangle of the pixels that are not fully transparent.
    box_.assign(size_t(areaWidth) * areaHeight, 0);
    int left = areaWidth, top = areaHeight, right = 0, bottom = 0;
    for (int y = 0; y < areaHeight; ++y)
        for (int x = 0; x < areaWidth; ++x) {
            const float t = float(coverage_[size_t(y) * areaWidth + x]) / 255;
            const float s =
                x > 0 && y > 0 ? kShadowAlpha * float(coverage_[size_t(y - 1) * areaWidth + x - 1]) / 255 : 0;
            const float alpha = t + s * (1 - t);
            const uint8_t white = Byte(alpha > 0 ? t / alpha : 0);
            const uint8_t opacity = Byte(alpha);
            box_[size_t(y) * areaWidth + x] =
                uint32_t(white) | uint32_t(white) << 8 | uint32_t(white) << 16 | uint32_t(opacity) << 24;
            if (opacity == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    sprite.width = float(width);
    sprite.height = float(height);
    if (left >= right) return true;  // nothing to see (spaces): a box without a picture

    const int inkWidth = right - left, inkHeight = bottom - top;
    if (inkWidth + kGap > kWidth) return false;
    if (penX_ + inkWidth > kWidth) {
        penX_ = 0;
        penY_ += rowTallest_ + kGap;
        rowTallest_ = 0;
    }
    if (penY_ + inkHeight > kHeight) {
        full_ = true;
        return false;
    }
    for (int y = 0; y < inkHeight; ++y)
        std::copy_n(box_.begin() + std::ptrdiff_t(size_t(top + y) * areaWidth + size_t(left)), inkWidth,
                    pixels_.begin() + std::ptrdiff_t(size_t(penY_ + y) * kWidth + size_t(penX_)));

    sprite.x = float(left + minX);
    sprite.y = float(top + minY);
    sprite.w = float(inkWidth);
    sprite.h = float(inkHeight);
    sprite.u0 = float(penX_) / kWidth;
    sprite.v0 = float(penY_) / kHeight;
    sprite.u1 = float(penX_ + inkWidth) / kWidth;
    sprite.v1 = float(penY_ + inkHeight) / kHeight;
    dirtyTop_ = std::min(dirtyTop_, penY_);
    dirtyBottom_ = std::max(dirtyBottom_, penY_ + inkHeight);
    penX_ += inkWidth + kGap;
    rowTallest_ = std::max(rowTallest_, inkHeight);
    return true;
}

void LabelAtlas::Upload() {
    if (dirtyTop_ >= dirtyBottom_) return;
    gl::BindTexture(GL_TEXTURE_2D, texture_);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl::TexSubImage2D(GL_TEXTURE_2D, 0, 0, dirtyTop_, kWidth, dirtyBottom_ - dirtyTop_, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels_.data() + size_t(dirtyTop_) * kWidth);
    gl::BindTexture(GL_TEXTURE_2D, 0);
    dirtyTop_ = kHeight;
    dirtyBottom_ = 0;
}

}  // namespace dm
