// The windowed faces run as the program, in a real window on a private Xvfb (or the DISPLAY there is):
// `--screenshot FILE --screenshot-after SECONDS` writes a PNG of the window after that time and exits.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <map>
#include <string>

#include "engine/render/screenshot.h"
#include "engine/render/virtual_display.h"
#include "engine/ui/panel.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// The program with its preferences in `home` (never the user's own) and no sound device; a sanitizer
// build leaves the leaks of Xvfb's and Mesa's libraries to the suppressions.
ProgramRun Drossmoor(const std::string& arguments, const std::filesystem::path& home) {
    ProgramRun run;
    const std::string command = "cd '" + home.string() + "' && XDG_CONFIG_HOME='" + home.string() +
                                "' SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS " '" + DROSSMOOR_PROGRAM + "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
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
        display_ = std::make_unique<VirtualDisplay>(1100, 860);
        if (!display_->Available()) {
            if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no DISPLAY and no Xvfb: " << display_->Error();
            FAIL() << display_->Error();
        }
    }
    std::unique_ptr<VirtualDisplay> display_;
    test::TempDir dir;
};

// The bare program loads behind its loading screen, then shows the login screen over the town.
TEST_F(WindowFacesTest, TheBareProgramShowsTheLoginScreenOverTheWorldAndWritesTheScreenshot) {
    const std::filesystem::path png =
        std::getenv("DROSSMOOR_KEEP_SCREENSHOT") ? std::getenv("DROSSMOOR_KEEP_SCREENSHOT") : dir.Path() / "login.png";
    const ProgramRun run =
        Drossmoor("--width 800 --height 600 --screenshot '" + png.string() + "' --screenshot-after 6", dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("loading: the login screen"), std::string::npos) << run.output;
    const Pixels picture = LoadImage(png);
    ASSERT_EQ(picture.width, 800) << run.output;
    ASSERT_EQ(picture.height, 600);
    const ColourSpread spread = Spread(picture);
    EXPECT_GE(spread.colours, 8u) << "a blank or flat picture";
    EXPECT_LT(spread.commonest, 0.95) << "more than one colour fills the view";
    // The login form (320 x 390, in the middle) covers most of the window's middle, which the town's
    // ground would fill without it.
    const ui::Rect middle{260, 120, 280, 360};
    EXPECT_GT(test::PixelsLike(picture, middle, ui::Panel().color, 20), int(middle.w * middle.h / 2));
}

}  // namespace
}  // namespace dm
