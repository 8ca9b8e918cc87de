// `drossmoor host` in its window, run as the program on a private Xvfb: the quick start logs in (a new
// account), creates a Warrior, enters the world, and the screenshot after the given time shows it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "client/world_view.h"
#include "engine/render/screenshot.h"
#include "engine/render/virtual_display.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"
#include "program_run.h"

namespace dm {
namespace {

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
    const test::ProgramRun run = test::RunProgramIn(
        dir.Path(), "host --account hero --password secret1 --character Brannoc --class Warrior --db '" +
                        (dir.Path() / "Database.sqlite").string() + "' --width 800 --height 600 --screenshot '" +
                        png.string() + "' --screenshot-after 4");
    const std::string& output = run.output;
    ASSERT_EQ(run.status, 0) << output;
    EXPECT_NE(output.find("in the world as Brannoc"), std::string::npos) << output;

    const Pixels picture = LoadImage(png);
    ASSERT_EQ(picture.width, 800) << output;
    ASSERT_EQ(picture.height, 600);
    EXPECT_GE(test::DistinctColours(picture), 8u) << "a blank or flat picture";

    // The Warrior stands where the camera looks: the class colour of its sleeves and trousers within a
    // figure's size of the middle (the figure is some 20 x 40 pixels here, and sways as it idles).
    const ui::Rect middle{picture.width / 2.0f - 40, picture.height / 2.0f - 50, 80, 100};
    const int warriorPixels = test::ShadesOf(picture, middle, WorldPalette::PlayerClass("Warrior"));
    EXPECT_GT(warriorPixels, 8) << "no Warrior in the middle of the picture";
}

// A script drives the host's window: its steps find the world's objects by template, a step that finds
// nothing fails the run with its line, and a script that does not parse stops the program before the
// window opens.
TEST(WindowHostTest, AScriptDrivesTheWindowAndItsFailuresAreReported) {
    VirtualDisplay display(1100, 860);
    if (!display.Available()) {
        if (!VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no DISPLAY and no Xvfb: " << display.Error();
        FAIL() << display.Error();
    }
    test::TempDir dir;
    dir.Write("drossmoor/prefs.json", R"({"charFirstLogin": "Brannoc"})");
    const auto runWith = [&](const std::string& script) {
        const std::filesystem::path file = dir.Write("script.txt", script);
        return test::RunProgramIn(dir.Path(), "host --account hero --password secret1 --character Brannoc --db '" +
                                                  (dir.Path() / "Database.sqlite").string() +
                                                  "' --width 640 --height 480 --script '" + file.string() + "'");
    };
    const std::filesystem::path png = dir.Path() / "inventory.png";
    test::ProgramRun run = runWith("wait 1\nkey I; screenshot " + png.string() + "\nwalk 60 300; wait 0.5");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(LoadImage(png).width, 640) << run.output;
    EXPECT_EQ(run.output.find("leaving the world"), std::string::npos) << "without --seconds nobody leaves";

    // --seconds: the player leaves the world after that long and the program ends well.
    run = test::RunProgramIn(dir.Path(), "host --account hero --password secret1 --character Brannoc --db '" +
                                             (dir.Path() / "Database.sqlite").string() +
                                             "' --width 640 --height 480 --seconds 1");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("leaving the world after 1 s (--seconds)"), std::string::npos) << run.output;

    run = runWith("wait 0.5\ntarget NoSuchCreature\nwait 30");
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("script line 2 (target): no living 'NoSuchCreature' in sight"), std::string::npos)
        << run.output;

    run = runWith("wait 1\nfly 3");
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_NE(run.output.find("script line 2: unknown step 'fly'"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace dm
