// The starter world drawn in a real window (a private Xvfb when DISPLAY is not set) under the follow
// camera, written as PNG and read back: the picture shows the plains' ground, the town and its people.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "client/window/world_view_screenshot.h"
#include "client/world_view.h"
#include "engine/render/render.h"
#include "shipped_content.h"
#include "support/virtual_display_fixture.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm {
namespace {

struct Rgb {
    int r, g, b;
    auto operator<=>(const Rgb&) const = default;
};

Rgb PixelAt(const Pixels& p, int x, int y) {
    const uint32_t v = p.At(x, y);
    return {int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF)};
}

// How the world shader lights a face that looks straight up under the renderer's default light.
Rgb LitFromAbove(Color c) {
    const Vector3 light = Vector3{-0.4f, -1.0f, 0.3f}.Normalized();
    const float shade = 0.45f + 0.55f * std::max(-light.y, 0.0f);
    return {int(std::lround(c.r * shade * 255)), int(std::lround(c.g * shade * 255)),
            int(std::lround(c.b * shade * 255))};
}

bool Close(Rgb a, Rgb b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class WorldScreenshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { test::RegisterShippedKinds(); }
    void SetUp() override {
        DM_START_VIRTUAL_DISPLAY(display_, 1100, 860);
    }
    std::unique_ptr<VirtualDisplay> display_;
    test::TempDir dir;
};

TEST_F(WorldScreenshotTest, TheStarterWorldShowsItsGroundTownAndPeople) {
    WorldScreenshotOptions options;
    options.contentDir = test::ShippedContentDir();
    options.seconds = 0.5;
    options.width = 800;
    options.height = 600;
    options.output = dir.Path() / "world.png";
    if (const char* keep = std::getenv("DROSSMOOR_KEEP_SCREENSHOT")) options.output = keep;
    const WorldScreenshotResult result = RunWorldScreenshot(options);
    ASSERT_TRUE(result.ok) << result.error;
    EXPECT_EQ(result.frames, 15);
    EXPECT_GE(result.entitiesDrawn, 2u);  // the hero and the monsters of the plains at least

    const Pixels picture = LoadImage(options.output);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);

    std::map<Rgb, int> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ++counts[PixelAt(picture, x, y)];
    const int total = picture.width * picture.height;

    // Not blank and not one flat colour: ground, the lit faces of houses and of the hero, the name.
    EXPECT_GE(counts.size(), 8u);

    // The hero stands on the river plains, so their ground fills a good part of the view.
    const Rgb plains = LitFromAbove(WorldPalette::Surface("RiverPlainsTerrain"));
    int plainsPixels = 0;
    for (const auto& [colour, n] : counts)
        if (Close(colour, plains, 3)) plainsPixels += n;
    EXPECT_GT(plainsPixels, total / 2) << "plains ground " << plains.r << "," << plains.g << "," << plains.b;

    // The Warrior's colour shows somewhere in the middle of the picture, where the camera looks.
    const Color warrior = WorldPalette::PlayerClass("Warrior");
    int warriorPixels = 0;
    for (int y = picture.height / 4; y < picture.height * 3 / 4; ++y)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
            const Rgb p = PixelAt(picture, x, y);
            // Any shade of the class colour: lit faces are a fraction 0.45 .. 1 of it.
            const float f = warrior.b > 0 ? float(p.b) / (warrior.b * 255) : 0;
            if (f < 0.4f || f > 1.05f) continue;
            if (Close(p, {int(warrior.r * f * 255), int(warrior.g * f * 255), int(warrior.b * f * 255)}, 4))
                ++warriorPixels;
        }
    EXPECT_GT(warriorPixels, 20);

    // The town's houses stand out darker than the ground around them.
    int darkPixels = 0;
    for (const auto& [colour, n] : counts)
        if (colour.r + colour.g + colour.b < (plains.r + plains.g + plains.b) / 2) darkPixels += n;
    EXPECT_GT(darkPixels, 500);
}

TEST_F(WorldScreenshotTest, ReportsWhatIsMissing) {
    WorldScreenshotOptions options;
    options.contentDir = test::ShippedContentDir();
    options.output = dir.Path() / "none.png";
    options.sceneName = "NoSuchScene";
    WorldScreenshotResult result = RunWorldScreenshot(options);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("NoSuchScene"), std::string::npos);

    options.sceneName = "Drossmoor";
    options.className = "Bard";
    result = RunWorldScreenshot(options);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("Bard"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(options.output));
}

}  // namespace
}  // namespace dm
