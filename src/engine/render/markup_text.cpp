/*
 * Marked-up text is parsed into runs, cut into tokens and placed at a pen position that carries on
 * from run to run. The resulting pieces hold offsets from the text's corner, so one layout can be
 * drawn at several places. Drawing needs the same size the layout was measured with.
 */
#include "engine/render/markup_text.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/core/text_markup.h"

namespace dm {

namespace {

// Bold wins when a run is both bold and italic.
ImFont* FaceOf(const InterfaceFaces& faces, const MarkupRun& run) {
    ImFont* face = run.bold ? faces.bold : run.italic ? faces.italic : faces.regular;
    return face ? face : faces.regular;
}

// The run cut into words, blanks and line breaks, each a token of its own.
std::vector<std::string_view> Tokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    size_t start = 0;
    auto kind = [](char c) { return c == '\n' ? 0 : c == ' ' ? 1 : 2; };
    // Running to i == size flushes the last token; "a  b\n\nc" gives "a", "  ", "b", "\n", "\n",
    // "c".
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || kind(text[i]) != kind(text[start]) || text[i] == '\n') {
            tokens.push_back(text.substr(start, i - start));
            start = i;
        }
    return tokens;
}

}  // namespace

MarkupLayout LayoutMarkup(const InterfaceFaces& faces, float size, std::string_view markup, float wrapWidth) {
    MarkupLayout layout;
    if (!faces.regular) return layout;
    float x = 0, y = 0;
    bool any = false;
    for (const MarkupRun& run : ParseMarkup(markup)) {
        ImFont* font = FaceOf(faces, run);
        for (std::string_view token : Tokens(run.text)) {
            any = true;
            if (token[0] == '\n') {
                x = 0;
                y += size;
                continue;
            }
            const float w = font->CalcTextSizeA(size, FLT_MAX, 0, token.data(), token.data() + token.size()).x;
            const bool blank = token[0] == ' ';
            // With wrapWidth 100 and x 80, a word 30 wide moves down; at x 0 an overlong word
            // stays and overflows.
            if (wrapWidth > 0 && x > 0 && x + w > wrapWidth && !blank) {
                x = 0;
                y += size;
            }
            // Blanks that open the first line are kept, as y is still 0 there.
            if (blank && x == 0 && y > 0) continue;  // a wrapped line starts with its word
            layout.pieces.push_back({font, std::string(token), x, y, run.color});
            x += w;
            layout.width = std::max(layout.width, x);
        }
    }
    // At size 16, "a\n" is 32 high, and a text without tokens is 0.
    layout.height = any ? y + size : 0;
    return layout;
}

void AddMarkup(ImDrawList* list, const MarkupLayout& layout, float size, float x, float y, unsigned color) {
    for (const MarkupPiece& p : layout.pieces) {
        // A run's own colour keeps the text's opacity (ImGui packs colours as ABGR).
        const unsigned drawn = p.color == MarkupRun::kTextColor
                                   ? color
                                   : (color & IM_COL32_A_MASK) | IM_COL32((p.color >> 16) & 0xFF, (p.color >> 8) & 0xFF,
                                                                          p.color & 0xFF, 0);
        list->AddText(p.font, size, ImVec2(std::floor(x + p.x), std::floor(y + p.y)), drawn, p.text.c_str());
    }
}

}  // namespace dm
