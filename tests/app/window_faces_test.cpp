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

TEST_F(WindowFacesTest, TheBareProgramShowsTheTitleOverTheWorldAndWritesTheScreenshot) {
    const std::filesystem::path png =
        std::getenv("DROSSMOOR_KEEP_SCREENSHOT") ? std::getenv("DROSSMOOR_KEEP_SCREENSHOT") : dir.Path() / "title.png";
    const ProgramRun run =
        Drossmoor("--width 800 --height 600 --screenshot '" + png.string() + "' --screenshot-after 0.5", dir.Path());
    ASSERT_EQ(run.status, 0) << run.output;
    const Pixels picture = LoadImage(png);
    ASSERT_EQ(picture.width, 800) << run.output;
    ASSERT_EQ(picture.height, 600);
    const ColourSpread spread = Spread(picture);
    EXPECT_GE(spread.colours, 8u);
    EXPECT_GT(spread.commonest, 0.3) << "the ground fills the view";
    EXPECT_LT(spread.commonest, 0.95) << "and more than the ground shows";
}

}  // namespace
}  // namespace dm
