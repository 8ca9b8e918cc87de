// The bold and italic faces are made from the regular glyphs pixel by pixel.
#include "engine/render/font_faces.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace dm
