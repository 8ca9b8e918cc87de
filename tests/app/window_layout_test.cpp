// Every window the scripted run can open, opened in the real program on a private Xvfb: each is drawn
// (its picture differs from the HUD's alone) and lies inside the window, clear of the HUD's controls;
// and the layout check does report a window that covers one.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <utility>

#include "client/panels/ui_portrait.h"
#include "engine/render/screenshot.h"
#include "engine/ui/ui_scale.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"
#include "support/virtual_display_fixture.h"
#include "program_run.h"

namespace dm {
namespace {

class WindowLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { DM_START_VIRTUAL_DISPLAY(display_, 1400, 900); }

    test::ProgramRun Run(const std::string& script, int width, int height) {
        const std::filesystem::path file = dir_.Write("script.txt", script);
        return test::RunProgramIn(dir_.Path(), "host --account hero --password secret1 --character Brannoc --db '" +
                                                   (dir_.Path() / "Database.sqlite").string() + "' --width " +
                                                   std::to_string(width) + " --height " + std::to_string(height) +
                                                   " --script '" + file.string() + "'");
    }
    std::filesystem::path Png(const std::string& name) const { return dir_.Path() / (name + ".png"); }

    std::unique_ptr<VirtualDisplay> display_;
    test::TempDir dir_;
};

size_t DifferingPixels(const Pixels& a, const Pixels& b) {
    if (a.rgba.size() != b.rgba.size()) return a.rgba.size() + b.rgba.size();
    size_t n = 0;
    for (size_t i = 0; i < a.rgba.size(); i += 4)
        n += a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2];
    return n;
}

TEST_F(WindowLayoutTest, EveryWindowIsDrawnInsideTheScreenAndClearOfTheHudControls) {
    const char* windows[] = {"inventory", "equipment", "skills",  "character", "quests", "crafting", "party",
                             "guild",     "daily",     "upgrade", "mall",      "storage", "settings", "map"};
    // From the smallest supported window up: the interface is scaled down there and the windows are
    // placed off the controls.
    for (const auto& [width, height] : {std::pair{800, 450}, std::pair{1280, 720}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height);
        const std::string size = std::to_string(width) + "x" + std::to_string(height);
        // The world holds still for the pictures: no one walks, and each picture is taken at once.
        std::string script = "wait 3\ndismiss\nwait 0.3\nscreenshot " + Png("hud" + size).string() + "\n";
        for (const char* w : windows)
            script += std::string("open ") + w + "\nwait 0.2\ncheck-layout\nscreenshot " + Png(w + size).string() +
                      "\nclose " + w + "\n";
        const test::ProgramRun run = Run(script, width, height);
        ASSERT_EQ(run.status, 0) << run.output;
        const Pixels hud = LoadImage(Png("hud" + size));
        ASSERT_EQ(hud.width, width);
        // The portrait is the offscreen picture of the player's figure: its backdrop with the figure in
        // front of it, not the class's icon.
        const float scale = ui::UiScaleFor({float(width), float(height)});
        const ui::Rect portrait{8 * scale, 8 * scale, 60 * scale, 60 * scale};
        const int area = int(portrait.w * portrait.h);
        const int backdrop = test::PixelsLike(hud, portrait, UIPortrait::kBackdrop, 6);
        EXPECT_GT(backdrop, area / 5) << "the portrait's backdrop";
        EXPECT_LT(backdrop, area * 9 / 10) << "a figure in front of it";
        // A window is thousands of pixels (fewer on the small screen); the world moves a little between pictures.
        const size_t drawn = size_t(width) * size_t(height) / 46;
        for (const char* w : windows) {
            const Pixels shot = LoadImage(Png(w + size));
            ASSERT_EQ(shot.width, width) << w;
            EXPECT_GT(DifferingPixels(shot, hud), drawn) << w << " does not show";
        }
    }
}

TEST_F(WindowLayoutTest, TheCheckNamesAWindowThatCoversAControl) {
    // Below the smallest supported size the skills window finds no place clear of the controls.
    const test::ProgramRun run = Run("wait 3\ndismiss\nopen skills\nwait 0.2\ncheck-layout", 480, 320);
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("script line 5 (check-layout): the skills window"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(") covers the "), std::string::npos) << run.output;
}

}  // namespace
}  // namespace dm
