#pragma once
// Checks on screenshots that the window tests keep: where they go, and whether a picture is a drawn
// frame (not blank, not one flat colour) with a given colour inside a given rectangle.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/render/screenshot.h"
#include "engine/ui/color.h"
#include "engine/ui/widget.h"

namespace dm::test {

// Screenshots are kept as test output: in $DROSSMOOR_SCREENSHOT_DIR, else "screenshots" in the test's
// working folder (its build folder under ctest).
inline std::filesystem::path ScreenshotPath(const std::string& name) {
    const char* dir = std::getenv("DROSSMOOR_SCREENSHOT_DIR");
    std::filesystem::path folder = dir && *dir ? dir : "screenshots";
    std::filesystem::create_directories(folder);
    return folder / name;
}

// How many different colours the picture has.
inline size_t DistinctColours(const Pixels& picture) {
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) colours.insert(picture.At(x, y) | 0xFF);
    return colours.size();
}

// Pixels inside `r` within `tolerance` (0 to 255 per channel) of `colour`.
inline int PixelsLike(const Pixels& picture, const ui::Rect& r, Color colour, int tolerance = 12) {
    int count = 0;
    const int want[3] = {int(colour.r * 255), int(colour.g * 255), int(colour.b * 255)};
    for (int y = std::max(0, int(r.y)); y < std::min(picture.height, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(picture.width, int(r.x + r.w)); ++x) {
            const uint32_t v = picture.At(x, y);
            const int got[3] = {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)};
            if (std::abs(got[0] - want[0]) <= tolerance && std::abs(got[1] - want[1]) <= tolerance &&
                std::abs(got[2] - want[2]) <= tolerance)
                ++count;
        }
    return count;
}

// Pixels inside `r` that show `colour` under some light between 30 % and 105 % of full (the world's
// flat shading darkens each face by its angle to the light): every channel `colour`'s times one factor,
// within `tolerance`, the factor read from the colour's strongest channel.
inline int ShadesOf(const Pixels& picture, const ui::Rect& r, Color colour, int tolerance = 6) {
    const float want[3] = {colour.r * 255, colour.g * 255, colour.b * 255};
    int strongest = 0;
    for (int c = 1; c < 3; ++c)
        if (want[c] > want[strongest]) strongest = c;
    if (want[strongest] <= 0) return 0;
    int count = 0;
    for (int y = std::max(0, int(r.y)); y < std::min(picture.height, int(r.y + r.h)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(picture.width, int(r.x + r.w)); ++x) {
            const uint32_t v = picture.At(x, y);
            const int got[3] = {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)};
            const float f = float(got[strongest]) / want[strongest];
            if (f < 0.3f || f > 1.05f) continue;
            bool alike = true;
            for (int c = 0; c < 3; ++c) alike = alike && std::abs(got[c] - int(want[c] * f)) <= tolerance;
            if (alike) ++count;
        }
    return count;
}

}  // namespace dm::test
