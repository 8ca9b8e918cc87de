#pragma once
// The texts that stand in the world (names over heads, damage numbers) as pictures of whole texts in
// one texture, so that each label is one textured quad instead of a quad per glyph twice over (the text
// and its shadow). A software renderer pays for every triangle it sets up, and a crowd of names was
// most of the interface's drawing. Each distinct text is drawn once, on the CPU, from the interface
// font's glyphs: white over its black shadow one pixel down and right, so one picture serves every
// colour (the quad's colour tints the white and leaves the shadow black, its alpha fades both).
//
// The texture holds rows of pictures, each row as tall as its tallest. When it is full, the texts that
// did not fit are left to the caller for the rest of the frame (drawn glyph by glyph), and the next
// frame starts the texture over.
// Internal to engine/render: needs the window's OpenGL context current and Dear ImGui's font built.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct ImFont;

namespace dm {

class LabelAtlas {
public:
    // A text's box in pixels, shadow included (where the text is placed), and its picture: only the
    // pixels with ink in them, the rest of the box is transparent and not drawn. A software renderer
    // pays for every pixel of a quad, and a name's box is about 30 % empty rows and columns.
    struct Sprite {
        float width = 0, height = 0;  // the box
        // The picture relative to the box's top left corner (a descender may reach below the box); w and
        // h 0 for a text without ink.
        float x = 0, y = 0, w = 0, h = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // where the picture lies in the texture (0..1)
    };

    static constexpr int kWidth = 1024;
    static constexpr int kHeight = 512;

    // Null when the texture cannot be made. `font` must outlive the atlas and keep its pixels.
    static std::unique_ptr<LabelAtlas> Create(const ImFont& font);
    ~LabelAtlas();
    LabelAtlas(const LabelAtlas&) = delete;
    LabelAtlas& operator=(const LabelAtlas&) = delete;

    // Starts a frame: when the last one ran out of room, every text is forgotten and drawn again on use.
    void BeginFrame();
    // The picture of `text`, drawn now when it is new (with no picture, w 0, for a text of white space
    // alone); null for a text that cannot be one (empty, several lines, wider than the texture, or no
    // room left in this frame).
    const Sprite* Find(std::string_view text);
    // Sends what was drawn since the last call to the texture.
    void Upload();

    unsigned Texture() const { return texture_; }
    size_t Count() const { return sprites_.size(); }

private:
    explicit LabelAtlas(const ImFont& font);
    bool Draw(std::string_view text, Sprite& sprite);

    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };

    const ImFont& font_;
    const uint32_t* fontPixels_ = nullptr;  // the font texture's RGBA pixels
    int fontWidth_ = 0, fontHeight_ = 0;
    int lineHeight_ = 0;
    unsigned texture_ = 0;
    std::vector<uint32_t> pixels_;  // the texture's RGBA pixels, row 0 at the top
    std::unordered_map<std::string, Sprite, Hash, std::equal_to<>> sprites_;
    int penX_ = 0, penY_ = 0;  // where the next text goes
    int rowTallest_ = 0;       // the tallest picture in the row at penY_
    bool full_ = false;        // a text found no room this frame
    int dirtyTop_ = kHeight, dirtyBottom_ = 0;
    std::vector<uint8_t> coverage_;  // scratch: the text's glyph coverage
    std::vector<uint32_t> box_;      // scratch: the box's pixels
};

}  // namespace dm
