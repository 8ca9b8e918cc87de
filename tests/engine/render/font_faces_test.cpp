// The bold and italic faces are made from the regular glyphs pixel by pixel.
#include "engine/render/font_faces.h"

#include <gtest/gtest.h>
#include <imgui.h>

#include <string>
#include <vector>

namespace dm {
namespace {

// Rows of '#' (full ink) and '.' (none).
GlyphBitmap Picture(const std::vector<std::string>& rows) {
    GlyphBitmap g{rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), {}};
    for (const std::string& row : rows)
        for (char c : row) g.alpha.push_back(c == '#' ? 255 : 0);
    return g;
}

TEST(FontFaces, BoldWidensEveryStrokeByOnePixel) {
    EXPECT_EQ(Embolden(Picture({"#..", ".#.", "..#"})), Picture({"##..", ".##.", "..##"}));
    EXPECT_EQ(Embolden(Picture({"#.#"})), Picture({"####"}));
    EXPECT_EQ(Embolden(GlyphBitmap{}).width, 1);
}

TEST(FontFaces, ItalicShiftsRowsAboveTheBaseline) {
    struct Case {
        std::vector<std::string> glyph;
        int baselineRow;
        std::vector<std::string> slanted;
    };
    const std::vector<Case> cases = {
        // Nine rows above the baseline: a pixel right for every four rows up, the three lowest stay.
        {{"#", "#", "#", "#", "#", "#", "#", "#", "#"}, 9, {"..#", "..#", ".#.", ".#.", ".#.", ".#.", "#..", "#..", "#.."}},
        // Rows at and below the baseline stay.
        {{"#", "#"}, 0, {"#", "#"}},
        {{"#."}, 4, {".#."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Slant(Picture(c.glyph), c.baselineRow), Picture(c.slanted));
}

// The system's DejaVu faces at the interface size; a folder without them falls back to the pixel
// faces, so a machine without the font still shows text.
TEST(FontFaces, TrueTypeFacesFromTheSystemElsePixelFaces) {
    struct Case {
        const char* folder;
        bool scalable;
        float size;
    };
    const Case cases[] = {{kSystemFontFolder, true, kInterfaceFontPixels}, {"/nonexistent/fonts", false, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        ImFontAtlas atlas;
        const InterfaceFaces faces = BuildInterfaceFaces(atlas, c.folder);
        ASSERT_NE(faces.regular, nullptr);
        EXPECT_EQ(faces.scalable, c.scalable);
        EXPECT_EQ(atlas.Fonts[0], faces.regular);
        EXPECT_FLOAT_EQ(faces.regular->FontSize, c.size);
        ASSERT_NE(faces.bold, nullptr);
        ASSERT_NE(faces.italic, nullptr);
        // Each face has glyphs of its own: bold text is wider than regular.
        const float regular = faces.regular->CalcTextSizeA(c.size, FLT_MAX, 0, "Small Health Potion").x;
        const float bold = faces.bold->CalcTextSizeA(c.size, FLT_MAX, 0, "Small Health Potion").x;
        EXPECT_GT(regular, 0);
        EXPECT_GT(bold, regular);
    }
}

}  // namespace
}  // namespace dm
