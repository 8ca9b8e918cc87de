// `drossmoor host` in its window, run as the program on a private Xvfb: the quick start logs in (a new
// account), creates a Warrior, enters the world, and the screenshot after the given time shows it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "client/world_view.h"
#include "engine/render/screenshot.h"
#include "engine/render/virtual_display.h"
#include "support/temp_dir.h"

namespace dm {
namespace {

std::string RunShell(const std::string& command, int& status) {
    std::string output;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return output;
}

TEST(WindowHostTest, TheQuickStartEntersTheWorldAsANewWarriorAndTheScreenshotShowsIt) {
    VirtualDisplay display(1100, 860);
    if (!display.Available()) {
        if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no DISPLAY and no Xvfb: " << display.Error();
        FAIL() << display.Error();
    }
    test::TempDir dir;
    // This device already told Brannoc the welcome, so no window covers the hero.
    dir.Write("drossmoor/prefs.json", R"({"charFirstLogin": "Brannoc"})");
    const std::filesystem::path png =
        std::getenv("DROSSMOOR_KEEP_SCREENSHOT") ? std::getenv("DROSSMOOR_KEEP_SCREENSHOT") : dir.Path() / "host.png";
    int status = -1;
    const std::string output =
        RunShell("cd '" + dir.Path().string() + "' && XDG_CONFIG_HOME='" + dir.Path().string() +
                "' SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS " '" DROSSMOOR_PROGRAM
                "' host --account hero --password secret1 --character Brannoc --class Warrior --db '" +
                (dir.Path() / "Database.sqlite").string() + "' --width 800 --height 600 --screenshot '" +
                png.string() + "' --screenshot-after 4",
            status);
    ASSERT_EQ(status, 0) << output;
    EXPECT_NE(output.find("in the world as Brannoc"), std::string::npos) << output;

    const Pixels picture = LoadImage(png);
    ASSERT_EQ(picture.width, 800) << output;
    ASSERT_EQ(picture.height, 600);
    std::map<uint32_t, int> counts;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) ++counts[picture.At(x, y) | 0xFF];
    EXPECT_GE(counts.size(), 8u) << "a blank or flat picture";

    // The Warrior stands where the camera looks: some shade of the class colour near the middle.
    const Color warrior = WorldPalette::PlayerClass("Warrior");
    int warriorPixels = 0;
    for (int y = picture.height / 4; y < picture.height * 3 / 4; ++y)
        for (int x = picture.width / 4; x < picture.width * 3 / 4; ++x) {
            const uint32_t p = picture.At(x, y);
            const int r = int(p >> 24), g = int((p >> 16) & 0xFF), b = int((p >> 8) & 0xFF);
            const float f = warrior.b > 0 ? float(b) / (warrior.b * 255) : 0;
            if (f < 0.3f || f > 1.05f) continue;
            if (std::abs(r - int(warrior.r * f * 255)) <= 6 && std::abs(g - int(warrior.g * f * 255)) <= 6)
                ++warriorPixels;
        }
    EXPECT_GT(warriorPixels, 20) << "no Warrior in the middle of the picture";
}

}  // namespace
}  // namespace dm
