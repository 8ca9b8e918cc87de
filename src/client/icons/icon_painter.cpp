/*
 * Turns item and skill definitions into small pictures and packs them into one atlas. BuildAtlas
 * asks for a picture word and a colour per definition, Paint renders the pair on a Canvas as a
 * background tile with a shape on top, and the pixels are copied into a grid cell. The picture
 * words are the link between the choosing functions and Draw: a word without a branch there comes
 * out as a pouch. The choosing functions test words in the name from top to bottom and the first
 * hit wins, so the order of those lines decides the result.
 */
#include "client/icons/icon_painter.h"

#include <algorithm>
#include <cmath>

#include "client/figures/equipment_models.h"
#include "client/scenery/effect_looks.h"
#include "content/icon_color.h"
#include "content/scriptable_item.h"
#include "content/scriptable_skill.h"

namespace dm::icons {

namespace {

// Case-sensitive and blind to word borders: "Ward" is found in "Warden", but "Ice" is not found in
// "Slice".
bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
// Factors above 1 lighten and stop at full brightness: 0.9 times 1.3 gives 1, not 1.17. Alpha is
// kept. There is no lower clamp, so the factor must not be negative.
Color Shade(Color c, float f) { return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a}; }

// Drawing in unit coordinates (0 to 1 across, y down), blended over what is there.
class Canvas {
public:
    // Starts as zeros, fully transparent, with four bytes a pixel.
    explicit Canvas(int size) : size_(size), rgba_(size_t(size * size * 4), 0) {}
    void Plot(int x, int y, Color c) {
        // Shapes may run over the edge, as what lies outside is dropped here.
        if (x < 0 || y < 0 || x >= size_ || y >= size_ || c.a <= 0) return;
        uint8_t* p = &rgba_[size_t((y * size_ + x) * 4)];
        // The new colour weighs `a` and the old one the rest: white at alpha 0.5 over a channel of
        // 100 gives 127.5 + 50, rounded to 178. Over an opaque pixel the alpha stays 255, so once
        // Background has laid its tile the picture remains opaque.
        const float a = c.a, keep = 1 - a;
        p[0] = uint8_t(std::lround(c.r * 255 * a + p[0] * keep));
        p[1] = uint8_t(std::lround(c.g * 255 * a + p[1] * keep));
        p[2] = uint8_t(std::lround(c.b * 255 * a + p[2] * keep));
        p[3] = uint8_t(std::min(255L, std::lround(a * 255 + p[3] * keep)));
    }
    // Every pixel whose centre the test accepts.
    template <typename Inside>
    void Fill(Inside inside, Color c) {
        // Tests the centre of every pixel for each shape, so the cost grows with the square of the
        // size. At size 40 the centres run from 0.0125 to 0.9875 in steps of 0.025; a shape
        // thinner than a step can fall between them. A pixel is in or out, with no smoothing of
        // edges.
        for (int y = 0; y < size_; ++y)
            for (int x = 0; x < size_; ++x)
                if (inside((float(x) + 0.5f) / float(size_), (float(y) + 0.5f) / float(size_))) Plot(x, y, c);
    }
    // The corners must come in ascending order; swapped ones accept no pixel.
    void Rect(float x0, float y0, float x1, float y1, Color c) {
        Fill([=](float x, float y) { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }, c);
    }
    void Disc(float cx, float cy, float r, Color c) {
        Fill([=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; }, c);
    }
    void RingAt(float cx, float cy, float r0, float r1, Color c) {
        // Compares squared distances with squared radii, which spares a root per pixel.
        Fill([=](float x, float y) {
            const float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            return d >= r0 * r0 && d <= r1 * r1;
        }, c);
    }
    // A stroke of that width from one point to another.
    void Stroke(float x0, float y0, float x1, float y1, float width, Color c) {
        // Projects the pixel onto the line and clamps `t` to the segment, so beyond an end the
        // distance is measured to the end point and the stroke gets round caps. A width of 0.1
        // accepts pixels up to 0.05 away. Equal end points would divide by zero, hence the test of
        // `len2`; the stroke is then a disc.
        Fill([=](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
            const float t = len2 > 0 ? std::clamp(((x - x0) * dx + (y - y0) * dy) / len2, 0.0f, 1.0f) : 0;
            const float px = x0 + dx * t - x, py = y0 + dy * t - y;
            return px * px + py * py <= width * width / 4;
        }, c);
    }
    void Triangle(float ax, float ay, float bx, float by, float cx, float cy, Color c) {
        // Each value tells on which side of one edge the pixel lies. Inside, no two have opposite
        // signs, so the corners may be given in either turning direction, and a pixel exactly on
        // an edge counts as inside.
        Fill([=](float x, float y) {
            const float d1 = (x - bx) * (ay - by) - (ax - bx) * (y - by);
            const float d2 = (x - cx) * (by - cy) - (bx - cx) * (y - cy);
            const float d3 = (x - ax) * (cy - ay) - (cx - ax) * (y - ay);
            return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
        }, c);
    }
    // Moves the pixels out, so the canvas must not be drawn on afterwards.
    Picture Take() { return {size_, std::move(rgba_)}; }

private:
    int size_;
    std::vector<uint8_t> rgba_;
};

const Color kDark = Color::Hex(0x1E1A16FF);
const Color kWood = Color::Hex(0x8A5A2EFF);
const Color kSteel = Color::Hex(0xB8BEC8FF);
const Color kGold = Color::Hex(0xE0B040FF);
const Color kPaper = Color::Hex(0xE8DCB8FF);

void Background(Canvas& k, Color c) {
    // A dark tile warmed by the picture's colour towards its middle, with a thin rim.
    k.Rect(0, 0, 1, 1, Color::Hex(0x24201CFF));
    // Six discs shrink from radius 0.62 to 0.22 while their shade rises from 0.25 to 0.4. The
    // middle lies under all six, leaving about 8% of the tile's colour (0.65 to the sixth power),
    // while the corners, 0.71 away, get none.
    for (int i = 0; i < 6; ++i) k.Disc(0.5f, 0.5f, 0.62f - 0.08f * float(i), Shade(c, 0.25f + 0.03f * float(i)).WithAlpha(0.35f));
    // At size 40 each band covers a single row of pixels: the centre at 0.0125 is inside 0.03, the
    // next at 0.0375 is not.
    k.Rect(0, 0, 1, 0.03f, Color::Hex(0x5A5048FF));
    k.Rect(0, 0.97f, 1, 1, Color::Hex(0x100C0AFF));
}

// Within a branch the order of calls is the depth order, since each shape blends over the earlier
// ones. `c` is the definition's colour; fixed colours mark parts that look the same on each icon
// of that kind.
void Draw(Canvas& k, std::string_view p, Color c) {
    if (p == "Sword" || p == "Dagger") {
        // `tip` is the height of the blade's end, and a smaller value means a longer blade: the
        // sword's ends at (0.892, 0.12), the dagger's at (0.685, 0.35).
        const float tip = p == "Sword" ? 0.12f : 0.35f;
        k.Stroke(0.28f, 0.72f, 0.88f - tip * 0.9f + 0.12f, tip, 0.1f, c);
        k.Stroke(0.3f, 0.7f, 0.8f - tip * 0.9f + 0.12f, tip + 0.08f, 0.03f, Shade(c, 1.3f));
        k.Stroke(0.16f, 0.6f, 0.4f, 0.84f, 0.07f, kGold);
        k.Stroke(0.12f, 0.88f, 0.27f, 0.73f, 0.08f, Color::Hex(0x6A4028FF));
    } else if (p == "Axe") {
        k.Stroke(0.25f, 0.88f, 0.7f, 0.15f, 0.08f, kWood);
        k.Triangle(0.55f, 0.12f, 0.9f, 0.25f, 0.68f, 0.5f, c);
    } else if (p == "Bow") {
        k.RingAt(0.2f, 0.5f, 0.5f, 0.57f, c);
        k.Rect(0, 0, 0.2f, 1, Color::Hex(0x24201C00));
        k.Stroke(0.38f, 0.1f, 0.38f, 0.9f, 0.02f, kPaper);
        k.Rect(0.64f, 0.44f, 0.72f, 0.56f, Color::Hex(0x6A4028FF));
    } else if (p == "Staff") {
        k.Stroke(0.25f, 0.9f, 0.68f, 0.28f, 0.07f, c);
        k.Disc(0.72f, 0.22f, 0.12f, Color::Hex(0x70D8FFFF));
        k.Disc(0.69f, 0.19f, 0.04f, Color::White().WithAlpha(0.8f));
    } else if (p == "Shield") {
        // Full half-width 0.34 down to y 0.55, then a straight taper to a point at 0.88; halfway,
        // at 0.715, it is 0.17. The divisor 0.33 is 0.88 - 0.55 and has to change with them, or
        // the outline jumps.
        k.Fill([](float x, float y) {
            return y > 0.15f && y < 0.88f && std::abs(x - 0.5f) < 0.34f * (y < 0.55f ? 1.0f : (0.88f - y) / 0.33f);
        }, c);
        k.Stroke(0.5f, 0.18f, 0.5f, 0.82f, 0.06f, Shade(c, 0.6f));
        k.Disc(0.5f, 0.45f, 0.08f, kSteel);
    } else if (p == "Helmet" || p == "Cap" || p == "Hood") {
        // The upper half of a circle of radius about 0.36 (the root of 0.13) around (0.5, 0.62);
        // the band below covers its flat edge.
        k.Fill([](float x, float y) { return y > 0.2f && y < 0.62f && (x - 0.5f) * (x - 0.5f) + (y - 0.62f) * (y - 0.62f) < 0.13f; }, c);
        k.Rect(0.16f, 0.58f, 0.84f, 0.68f, Shade(c, 0.75f));
        if (p == "Helmet") {
            k.Rect(0.46f, 0.58f, 0.54f, 0.82f, Shade(c, 0.8f));
            k.Stroke(0.5f, 0.18f, 0.5f, 0.4f, 0.06f, Shade(c, 1.25f));
        }
        if (p == "Hood") k.Triangle(0.5f, 0.08f, 0.4f, 0.3f, 0.6f, 0.3f, c);
    } else if (p == "Armour" || p == "Robe") {
        k.Rect(0.28f, 0.2f, 0.72f, p == "Robe" ? 0.9f : 0.74f, c);
        // The sleeves reach 0.02 into the body so that no gap shows between them.
        k.Rect(0.12f, 0.2f, 0.3f, 0.5f, Shade(c, 0.85f));
        k.Rect(0.7f, 0.2f, 0.88f, 0.5f, Shade(c, 0.85f));
        k.Triangle(0.4f, 0.2f, 0.6f, 0.2f, 0.5f, 0.34f, kDark);
        k.Rect(0.28f, 0.52f, 0.72f, 0.57f, p == "Robe" ? kGold : Shade(c, 0.55f));
    } else if (p == "Leggings") {
        k.Rect(0.28f, 0.15f, 0.72f, 0.3f, c);
        k.Rect(0.28f, 0.28f, 0.47f, 0.88f, c);
        k.Rect(0.53f, 0.28f, 0.72f, 0.88f, c);
    } else if (p == "Pauldrons") {
        k.Disc(0.3f, 0.5f, 0.2f, c);
        k.Disc(0.7f, 0.5f, 0.2f, c);
        // Painted last in the tile's base colour, to hide the lower halves of the discs and leave
        // two domes.
        k.Rect(0.1f, 0.5f, 0.9f, 0.75f, Color::Hex(0x24201CFF));
    } else if (p == "Gloves") {
        k.Rect(0.3f, 0.4f, 0.7f, 0.85f, c);
        // Fingers 0.08 wide at steps of 0.1, reaching 0.02 into the palm so that they join it.
        for (int i = 0; i < 4; ++i) k.Rect(0.3f + 0.1f * float(i), 0.18f, 0.38f + 0.1f * float(i), 0.42f, c);
        k.Stroke(0.24f, 0.62f, 0.12f, 0.4f, 0.1f, c);
    } else if (p == "Boots") {
        k.Rect(0.3f, 0.15f, 0.56f, 0.72f, c);
        k.Rect(0.3f, 0.62f, 0.82f, 0.84f, c);
        k.Rect(0.3f, 0.8f, 0.84f, 0.86f, Shade(c, 0.5f));
    } else if (p == "Arrow" || p == "Shot") {
        k.Stroke(0.15f, 0.85f, 0.8f, 0.2f, 0.05f, p == "Shot" ? c : kWood);
        k.Triangle(0.88f, 0.12f, 0.68f, 0.2f, 0.8f, 0.32f, kSteel);
        k.Triangle(0.12f, 0.88f, 0.14f, 0.66f, 0.26f, 0.78f, kPaper);
        k.Triangle(0.12f, 0.88f, 0.34f, 0.86f, 0.22f, 0.74f, kPaper);
    } else if (p == "Potion") {
        k.Disc(0.5f, 0.62f, 0.26f, Color::Hex(0xD8E8F0FF).WithAlpha(0.5f));
        // The contents: a circle of radius about 0.22 inside the glass of 0.26, cut off above y
        // 0.55 so that the flask looks partly filled.
        k.Fill([](float x, float y) { return y > 0.55f && (x - 0.5f) * (x - 0.5f) + (y - 0.62f) * (y - 0.62f) < 0.05f; }, c);
        k.Rect(0.42f, 0.14f, 0.58f, 0.38f, Color::Hex(0xD8E8F0FF).WithAlpha(0.6f));
        k.Rect(0.4f, 0.1f, 0.6f, 0.18f, Color::Hex(0x8A5A2EFF));
        k.Disc(0.41f, 0.55f, 0.05f, Color::White().WithAlpha(0.7f));
    } else if (p == "Scroll" || p == "Book") {
        if (p == "Scroll") {
            k.Rect(0.22f, 0.22f, 0.78f, 0.78f, kPaper);
            k.Disc(0.22f, 0.5f, 0.1f, Shade(kPaper, 0.8f));
            k.Disc(0.78f, 0.5f, 0.1f, Shade(kPaper, 0.8f));
            k.Disc(0.5f, 0.72f, 0.07f, c);
        } else {
            k.Rect(0.22f, 0.16f, 0.78f, 0.86f, c);
            k.Rect(0.28f, 0.2f, 0.76f, 0.82f, kPaper);
            k.Rect(0.22f, 0.16f, 0.3f, 0.86f, Shade(c, 0.6f));
        }
        // Lines of writing for both the scroll and the book, so they come after either page is
        // painted.
        for (int i = 0; i < 3; ++i) k.Rect(0.34f, 0.34f + 0.1f * float(i), 0.68f, 0.37f + 0.1f * float(i), Shade(kPaper, 0.5f));
    } else if (p == "Gem") {
        k.Triangle(0.5f, 0.86f, 0.18f, 0.4f, 0.82f, 0.4f, c);
        k.Triangle(0.3f, 0.2f, 0.7f, 0.2f, 0.5f, 0.4f, Shade(c, 1.3f));
        k.Triangle(0.3f, 0.2f, 0.18f, 0.4f, 0.5f, 0.4f, Shade(c, 1.15f));
        k.Triangle(0.7f, 0.2f, 0.82f, 0.4f, 0.5f, 0.4f, Shade(c, 0.9f));
    } else if (p == "Rune") {
        k.Disc(0.5f, 0.5f, 0.34f, Color::Hex(0x6A6460FF));
        k.Stroke(0.5f, 0.26f, 0.5f, 0.74f, 0.07f, c);
        k.Stroke(0.5f, 0.4f, 0.66f, 0.28f, 0.06f, c);
        k.Stroke(0.5f, 0.56f, 0.34f, 0.44f, 0.06f, c);
    } else if (p == "Whistle" || p == "Horn") {
        k.Stroke(0.18f, 0.7f, 0.72f, 0.36f, p == "Horn" ? 0.14f : 0.1f, c);
        k.Disc(0.76f, 0.32f, p == "Horn" ? 0.14f : 0.08f, Shade(c, 0.8f));
    } else if (p == "Reins") {
        k.RingAt(0.5f, 0.5f, 0.26f, 0.33f, c);
        k.Stroke(0.2f, 0.2f, 0.38f, 0.38f, 0.06f, Shade(c, 0.8f));
        k.Disc(0.5f, 0.18f, 0.06f, kSteel);
    } else if (p == "Pelt") {
        k.Disc(0.5f, 0.5f, 0.32f, c);
        for (float x : {0.22f, 0.78f}) k.Disc(x, 0.26f, 0.1f, c);
        for (float x : {0.22f, 0.78f}) k.Disc(x, 0.76f, 0.1f, c);
    } else if (p == "Bone") {
        k.Stroke(0.26f, 0.74f, 0.74f, 0.26f, 0.1f, c);
        // `d` shifts x and y alike, which is across the shaft, so each end gets two knobs side by
        // side.
        for (float d : {-0.06f, 0.06f}) {
            k.Disc(0.22f + d, 0.78f + d, 0.08f, c);
            k.Disc(0.78f + d, 0.22f + d, 0.08f, c);
        }
    } else if (p == "Herb") {
        k.Stroke(0.5f, 0.88f, 0.5f, 0.3f, 0.05f, Shade(c, 0.7f));
        k.Disc(0.36f, 0.42f, 0.13f, c);
        k.Disc(0.64f, 0.36f, 0.13f, c);
        k.Disc(0.5f, 0.22f, 0.11f, Shade(c, 1.2f));
    } else if (p == "Ingot") {
        // Both triangles share the diagonal from (0.2, 0.7) to (0.68, 0.4) and together make a
        // trapezium with a lighter upper left part.
        k.Triangle(0.2f, 0.7f, 0.8f, 0.7f, 0.68f, 0.4f, c);
        k.Triangle(0.2f, 0.7f, 0.32f, 0.4f, 0.68f, 0.4f, Shade(c, 1.2f));
    } else if (p == "Coin") {
        k.Disc(0.5f, 0.5f, 0.32f, c);
        k.RingAt(0.5f, 0.5f, 0.22f, 0.26f, Shade(c, 0.7f));
    } else if (p == "Slash" || p == "Sweep") {
        k.RingAt(p == "Sweep" ? 0.5f : 0.2f, 0.8f, 0.5f, 0.6f, c);
        k.Stroke(0.25f, 0.78f, 0.8f, 0.22f, 0.08f, kSteel);
    } else if (p == "Flame") {
        k.Disc(0.5f, 0.64f, 0.24f, c);
        k.Triangle(0.28f, 0.6f, 0.72f, 0.6f, 0.5f, 0.12f, c);
        k.Disc(0.5f, 0.68f, 0.12f, Color::Hex(0xFFF0A0FF));
    } else if (p == "Frost") {
        // Steps of 60 degrees: three strokes through the centre give six arms.
        for (int i = 0; i < 3; ++i) {
            const float a = float(i) * 1.0472f;
            k.Stroke(0.5f - 0.36f * std::cos(a), 0.5f - 0.36f * std::sin(a), 0.5f + 0.36f * std::cos(a),
                     0.5f + 0.36f * std::sin(a), 0.07f, c);
        }
        k.Disc(0.5f, 0.5f, 0.08f, Color::White());
    } else if (p == "Heal") {
        k.Rect(0.4f, 0.16f, 0.6f, 0.84f, c);
        k.Rect(0.16f, 0.4f, 0.84f, 0.6f, c);
    } else if (p == "Bash" || p == "Ward") {
        // The shield's outline again, slightly smaller; here 0.31 is 0.86 - 0.55.
        k.Fill([](float x, float y) {
            return y > 0.18f && y < 0.86f && std::abs(x - 0.5f) < 0.3f * (y < 0.55f ? 1.0f : (0.86f - y) / 0.31f);
        }, c);
        if (p == "Bash") k.Stroke(0.72f, 0.3f, 0.9f, 0.15f, 0.08f, Color::White());
        else k.Disc(0.5f, 0.46f, 0.1f, Shade(c, 1.4f));
    } else if (p == "Shout") {
        // Eight rays, 45 degrees apart, that start 0.14 from the centre and so leave the middle
        // open.
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * 0.785f;
            k.Stroke(0.5f + 0.14f * std::cos(a), 0.5f + 0.14f * std::sin(a), 0.5f + 0.4f * std::cos(a),
                     0.5f + 0.4f * std::sin(a), 0.07f, c);
        }
    } else if (p == "Eye") {
        // The half-height falls evenly from 0.2 in the middle to 0 at about 0.417 to either side,
        // which gives pointed corners.
        k.Fill([](float x, float y) { return std::abs(y - 0.5f) < 0.2f * (1 - std::abs(x - 0.5f) * 2.4f); }, kPaper);
        k.Disc(0.5f, 0.5f, 0.12f, c);
        k.Disc(0.5f, 0.5f, 0.05f, kDark);
    } else if (p == "Star" || p == "Spark") {
        // Starts at -90 degrees, which is up because y grows downwards, and turns 72 degrees a
        // point. Each point is two triangles from the centre to the tip at 0.4 and to the notches
        // at 0.16, about 36 degrees to either side.
        for (int i = 0; i < 5; ++i) {
            const float a = -1.5708f + float(i) * 1.2566f;
            k.Triangle(0.5f, 0.5f, 0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a),
                       0.5f + 0.16f * std::cos(a + 0.63f), 0.5f + 0.16f * std::sin(a + 0.63f), c);
            k.Triangle(0.5f, 0.5f, 0.5f + 0.4f * std::cos(a), 0.5f + 0.4f * std::sin(a),
                       0.5f + 0.16f * std::cos(a - 0.63f), 0.5f + 0.16f * std::sin(a - 0.63f), c);
        }
    } else if (p == "Aura") {
        k.RingAt(0.5f, 0.5f, 0.22f, 0.3f, c);
        k.RingAt(0.5f, 0.5f, 0.34f, 0.38f, c.WithAlpha(0.6f));
        k.Disc(0.5f, 0.5f, 0.1f, Shade(c, 1.3f));
    } else {  // a pouch
        // Reached by "Pouch" and by any word without a branch above.
        k.Disc(0.5f, 0.6f, 0.28f, c);
        k.Triangle(0.36f, 0.2f, 0.64f, 0.2f, 0.5f, 0.4f, Shade(c, 0.8f));
        k.Stroke(0.36f, 0.38f, 0.64f, 0.38f, 0.05f, kGold);
    }
}

}  // namespace

// The equipment model's name is the picture word when there is one; only a quiver is renamed, to
// the arrow. Items without a model go by name, so "Bone Scroll" is a scroll because that test
// comes before "Bone".
std::string ItemPicture(const ScriptableItem& item) {
    const std::string model = figures::ModelNameFor(item);
    if (model == "Quiver") return "Arrow";
    if (!model.empty()) return model;
    const std::string_view n = item.Name();
    if (Has(n, "Potion") || Has(n, "Elixir") || Has(n, "Flask")) return "Potion";
    if (Has(n, "Scroll")) return "Scroll";
    if (item.subGroup == "Rune" || Has(n, "Rune")) return "Rune";  // runes are upgrade items as gems are
    if (item.Gem()) return "Gem";
    if (Has(n, "Whistle")) return "Whistle";
    if (Has(n, "Reins") || Has(n, "Saddle")) return "Reins";
    if (Has(n, "Pelt") || Has(n, "Hide")) return "Pelt";
    if (Has(n, "Fang") || Has(n, "Bone") || Has(n, "Claw") || Has(n, "Tooth")) return "Bone";
    if (Has(n, "Herb") || Has(n, "Leaf") || Has(n, "Root")) return "Herb";
    if (Has(n, "Scrap") || Has(n, "Ore") || Has(n, "Ingot")) return "Ingot";
    if (Has(n, "Insignia") || Has(n, "Coin") || Has(n, "Medal")) return "Coin";
    if (Has(n, "Tome") || Has(n, "Book")) return "Book";
    if (Has(n, "Horn")) return "Horn";
    return "Pouch";
}

// A colour that parses from the item's own field beats all the rules below; otherwise the first
// word found decides.
Color ItemColor(const ScriptableItem& item) {
    if (const auto own = ParseIconColor(item.iconColor)) return Color::Hex(*own);
    const std::string_view n = item.Name();
    if (Has(n, "Health") || Has(n, "Ruby")) return Color::Hex(0xE03030FF);
    if (Has(n, "Mana") || Has(n, "Sapphire")) return Color::Hex(0x3060E8FF);
    if (Has(n, "Emerald") || Has(n, "Herb")) return Color::Hex(0x30C050FF);
    if (Has(n, "Amethyst")) return Color::Hex(0xA050E0FF);
    if (Has(n, "Damage")) return Color::Hex(0xFF7040FF);
    if (Has(n, "Defense")) return Color::Hex(0x60B0FFFF);
    if (Has(n, "Extraction")) return Color::Hex(0xE0E070FF);
    if (Has(n, "Bone") || Has(n, "Fang")) return Color::Hex(0xE6DEC6FF);
    if (Has(n, "Pelt")) return Color::Hex(0x8A7060FF);
    if (Has(n, "Insignia") || Has(n, "Horn")) return Color::Hex(0xE0B040FF);
    if (Has(n, "Tome")) return Color::Hex(0x7A3A8AFF);
    if (Has(n, "Whistle") || Has(n, "Reins")) return Color::Hex(0xA07040FF);
    // Comes after the words, so gear with "Bone" in its name takes the bone colour rather than
    // that of its material.
    if (item.EquipmentCategory()) return figures::MaterialColor(item);
    return Color::Hex(0xA08060FF);
}

// "Attack" is tested first and then split by class word, so "Frost Attack" is a slash and not
// frost. Elements come before weapon words: "Fire Arrow" is a flame.
std::string SkillPicture(const ScriptableSkill& skill) {
    const std::string_view n = skill.Name();
    if (Has(n, "Attack")) return Has(n, "Archer") ? "Shot" : Has(n, "Mage") ? "Spark" : "Slash";
    if (Has(n, "Fire") || Has(n, "Flame")) return "Flame";
    if (Has(n, "Frost") || Has(n, "Ice")) return "Frost";
    if (Has(n, "Heal") || Has(n, "Aid")) return "Heal";
    if (Has(n, "Arrow") || Has(n, "Piercing") || Has(n, "Shot")) return "Shot";
    if (Has(n, "Cleave") || Has(n, "Sweep")) return "Sweep";
    if (Has(n, "Bash")) return "Bash";
    if (Has(n, "Cry") || Has(n, "Shout") || Has(n, "Roar")) return "Shout";
    if (Has(n, "Skin") || Has(n, "Guard") || Has(n, "Ward")) return "Ward";
    if (Has(n, "Eye") || Has(n, "Focus")) return "Eye";
    if (Has(n, "Aura")) return "Aura";
    // After the name tests, so a passive skill with "Aura" in its name keeps the aura.
    if (skill.IsPassive() || Has(n, "Mind")) return "Star";
    if (Has(n, "Cooldown")) return "Spark";
    return "Spark";
}

// The field first, then a few words with colours of their own; the other skills take what
// EffectColor gives for the name.
Color SkillColor(const ScriptableSkill& skill) {
    if (const auto own = ParseIconColor(skill.iconColor)) return Color::Hex(*own);
    const std::string_view n = skill.Name();
    if (Has(n, "Murderer") || Has(n, "Offender")) return Color::Hex(0xD02020FF);
    if (Has(n, "Skin") || Has(n, "Bash")) return Color::Hex(0xA8B0C0FF);
    if (Has(n, "Mind") || Has(n, "Arcane")) return Color::Hex(0xC080FFFF);
    return scenery::EffectColor(n);
}

// No bounds check: x and y must lie in 0 to size - 1. The bytes are widened before the shift, as a
// red of 128 or more would not fit a signed 32-bit int. Bytes 36, 32, 28, 255 give 0x24201CFF.
uint32_t Picture::At(int x, int y) const {
    const uint8_t* p = &rgba[size_t((y * size + x) * 4)];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

// The background goes first because it covers the whole tile.
Picture Paint(std::string_view picture, Color color, int size) {
    Canvas canvas(size);
    Background(canvas, color);
    Draw(canvas, picture, color);
    return canvas.Take();
}

// Collects all the requests before painting, as their number fixes the atlas height. `iconSize` is
// the edge of a cell in pixels.
Atlas BuildAtlas(int iconSize) {
    struct Wanted {
        std::string name, picture;
        Color color;
    };
    std::vector<Wanted> wanted;
    // A registry that is null adds nothing. Definitions sharing an `image` are each painted and
    // entered under that same name.
    if (const Registry<ScriptableItem>* items = ScriptableItem::dict())
        for (const auto& item : items->All())
            wanted.push_back({item->image.empty() ? item->Name() : item->image, ItemPicture(*item), ItemColor(*item)});
    if (const Registry<ScriptableSkill>* skills = ScriptableSkill::dict())
        for (const auto& skill : skills->All())
            wanted.push_back({skill->image.empty() ? skill->Name() : skill->image, SkillPicture(*skill), SkillColor(*skill)});
    Atlas atlas;
    // Without definitions the atlas stays 0 by 0 with no pixels.
    if (wanted.empty()) return atlas;
    constexpr int kColumns = 16;
    // Rounds up: 16 icons need one row, 17 need two. Cells left over in the last row stay
    // transparent.
    const int rows = (int(wanted.size()) + kColumns - 1) / kColumns;
    atlas.width = kColumns * iconSize;
    atlas.height = rows * iconSize;
    atlas.rgba.assign(size_t(atlas.width * atlas.height * 4), 0);
    for (size_t i = 0; i < wanted.size(); ++i) {
        // Fills row by row: at size 40, icon 17 lands in column 1 of row 1, at (40, 40).
        const int x = int(i % kColumns) * iconSize, y = int(i / kColumns) * iconSize;
        const Picture p = Paint(wanted[i].picture, wanted[i].color, iconSize);
        // Copies line by line, because an atlas line is 16 icons wide and the lines of one icon do
        // not lie next to each other there.
        for (int row = 0; row < iconSize; ++row)
            std::copy_n(&p.rgba[size_t(row * iconSize * 4)], iconSize * 4,
                        &atlas.rgba[size_t(((y + row) * atlas.width + x) * 4)]);
        atlas.icons.push_back({wanted[i].name, x, y, iconSize});
    }
    return atlas;
}

}  // namespace dm::icons
