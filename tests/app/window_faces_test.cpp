// The windowed faces run as the program, in a real window on a private Xvfb (or the DISPLAY there is):
// `--screenshot FILE --screenshot-after SECONDS` writes a PNG of the window after that time and exits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "engine/render/screenshot.h"
#include "engine/render/virtual_display.h"
#include "engine/ui/panel.h"
#include "engine/ui/ui_scale.h"
#include "support/virtual_display_fixture.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"
#include "program_run.h"

namespace dm {
namespace {

test::ProgramRun Drossmoor(const std::string& arguments, const std::filesystem::path& home) {
    return test::RunProgramIn(home, arguments);
}

// How the picture's pixels spread over colours: a blank or flat frame has one or two, a world seen from
// above is mostly its ground with houses, people and the interface over it.
struct ColourSpread {
    size_t colours = 0;
    double commonest = 0;  // share of the commonest colour
};

ColourSpread Spread(const Pixels& p) {
    std::map<uint32_t, int> counts;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) ++counts[p.At(x, y) | 0xFF];
    int most = 0;
    for (const auto& [colour, n] : counts) most = std::max(most, n);
    return {counts.size(), double(most) / double(std::max(1, p.width * p.height))};
}

class WindowFacesTest : public ::testing::Test {
protected:
    void SetUp() override {
        DM_START_VIRTUAL_DISPLAY(display_, 1100, 860);
    }
    std::unique_ptr<VirtualDisplay> display_;
    test::TempDir dir;
};

// The bare program loads behind its loading screen, then shows the login screen over the town.
TEST_F(WindowFacesTest, TheBareProgramShowsTheLoginScreenOverTheWorldAndWritesTheScreenshot) {
    const std::filesystem::path png =
        std::getenv("DROSSMOOR_KEEP_SCREENSHOT") ? std::getenv("DROSSMOOR_KEEP_SCREENSHOT") : dir.Path() / "login.png";
    const test::ProgramRun run =
        Drossmoor("--width 800 --height 600 --screenshot '" + png.string() + "' --screenshot-after 1", dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("loading: the login screen"), std::string::npos) << run.output;
    const Pixels picture = LoadImage(png);
    ASSERT_EQ(picture.width, 800) << run.output;
    ASSERT_EQ(picture.height, 600);
    const ColourSpread spread = Spread(picture);
    EXPECT_GE(spread.colours, 8u) << "a blank or flat picture";
    EXPECT_LT(spread.commonest, 0.95) << "more than one colour fills the view";
    // The login form (320 x 390, in the middle, drawn at the window's interface scale) covers most of the
    // window's middle, which the town's ground would fill without it.
    const float s = ui::UiScaleFor({800, 600});
    const ui::Rect middle{400 - 140 * s, 300 - 180 * s, 280 * s, 360 * s};
    EXPECT_GT(test::PixelsLike(picture, middle, ui::Panel().color, 20), int(middle.w * middle.h / 2));
}

}  // namespace
}  // namespace dm
