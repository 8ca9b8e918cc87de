#pragma once
// Texts with markup (engine/core/text_markup.h) laid out in the interface font's faces: each run in its
// face, words wrapped at a width, and drawn piece by piece.
//
// Internal to engine/render: needs Dear ImGui's font atlas built with the faces (font_faces.h).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/text_markup.h"
#include "engine/render/font_faces.h"

struct ImDrawList;

namespace dm {

struct MarkupPiece {
    ImFont* font = nullptr;
    std::string text;
    float x = 0, y = 0;  // from the text's top left corner
    uint32_t color = MarkupRun::kTextColor;  // the run's colour, 0xRRGGBB, or the text's own
};

struct MarkupLayout {
    std::vector<MarkupPiece> pieces;
    float width = 0, height = 0;
};

// `size` is the font size in pixels; `wrapWidth` 0 keeps every line whole (line breaks still break).
// A face the atlas lacks is drawn in the regular one.
MarkupLayout LayoutMarkup(const InterfaceFaces& faces, float size, std::string_view markup, float wrapWidth);
void AddMarkup(ImDrawList* list, const MarkupLayout& layout, float size, float x, float y, unsigned color);

}  // namespace dm
