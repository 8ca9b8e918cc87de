// The start-up scene switch: the delay, the log lines, the loading screen's progress and its end.
#include <gtest/gtest.h>

#include "client/flow/loading_screen.h"
#include "client/flow/scene_switcher.h"
#include "engine/core/log.h"

namespace dm {
namespace {

// Takes the start-up switch through its stages by hand: fixed time steps go into the switcher and
// single Update calls into the screen, so nothing depends on real time. LoadingScreen hangs its
// panel under the UI root and, once shown with a SceneLoad, runs its steps one per Update and
// moves the bar after each. SceneSwitcher is not handed the screen, which is reachable through
// LoadingScreen::Instance(), so a screen has to exist before the switch begins.
TEST(LoadingScreen, ProgressFillsTheBarAndShowsWholePercentWithHalvesToEven) {
    ui::UiContext ui;
    LoadingScreen screen(ui.Root());
    struct Case {
        float p;
        const char* text;
    };
    // An eighth and three eighths are exact in binary, so 12.5 and 37.5 are true ties: the first
    // goes down to 12, the second up to 38. The value 1.5 is cut to 1.
    const Case cases[] = {{0, "0%"}, {0.125f, "12%"}, {0.375f, "38%"}, {0.5f, "50%"}, {1, "100%"}, {1.5f, "100%"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        screen.SetProgress(c.p);
        EXPECT_EQ(screen.percentText.text, c.text);
        EXPECT_FLOAT_EQ(screen.progressBar.value, std::min(c.p, 1.0f));
    }
}

TEST(LoadingScreen, ASecondScreenGivesWayToTheFirst) {
    ui::UiContext ui;
    LoadingScreen first(ui.Root());
    {
        LoadingScreen second(ui.Root());
        EXPECT_EQ(LoadingScreen::Instance(), &first);
        SceneLoad load(std::vector<SceneLoad::Step>{{"a", {}}});
        second.Show(load);
        EXPECT_FALSE(second.isLoading());
        // The second screen is still in scope here, so a count of one shows that its panel left
        // the root without waiting for the destructor.
        ui.Update(0);
        EXPECT_EQ(ui.Root().ChildCount(), 1u);
    }
    // Destroying the second screen must not clear the instance that the first one holds.
    EXPECT_EQ(LoadingScreen::Instance(), &first);
}

TEST(SceneSwitcher, WaitsHalfASecondThenLoadsTheWorldBehindTheLoadingScreen) {
    log::LogCapture logs;
    ui::UiContext ui;
    LoadingScreen screen(ui.Root());
    std::vector<std::string> ran;
    SceneSwitcher switcher(SceneLoad(std::vector<SceneLoad::Step>{{"scene", [&] { ran.push_back("scene"); }},
                                      {"navigation", [&] { ran.push_back("navigation"); }},
                                      {"objects", [&] { ran.push_back("objects"); }},
                                      {"login", [&] { ran.push_back("login"); }}}));
    EXPECT_FALSE(screen.panel.visible);  // hidden at creation

    switcher.Update(0.016);
    EXPECT_TRUE(logs.Contains("Wait for it..."));
    for (int i = 0; i < 30; ++i) switcher.Update(0.016);  // 0.48 s
    EXPECT_FALSE(switcher.started());
    // So far 0.016 + 0.48 = 0.496 s have passed, just under the half second; this step makes it
    // 0.516 s.
    switcher.Update(0.02);
    ASSERT_TRUE(switcher.started());
    EXPECT_TRUE(logs.Contains("Starting to change scene."));
    EXPECT_TRUE(screen.panel.visible);
    EXPECT_EQ(screen.percentText.text, "0%");

    // Four steps at one per Update give a quarter each. The fourth ends the load and hides the
    // panel in the same call.
    const char* expected[] = {"25%", "50%", "75%"};
    for (const char* text : expected) {
        screen.Update();
        EXPECT_EQ(screen.percentText.text, text);
        EXPECT_TRUE(screen.isLoading());
    }
    screen.Update();
    EXPECT_FALSE(screen.isLoading());
    EXPECT_FALSE(screen.panel.visible);
    EXPECT_TRUE(switcher.done());
    EXPECT_EQ(ran, (std::vector<std::string>{"scene", "navigation", "objects", "login"}));
}

// Entering the world waits for the server: the bar stays where it is until the waiting step may run.
TEST(LoadingScreen, AWaitingStepHoldsTheBarUntilItIsReady) {
    ui::UiContext ui;
    LoadingScreen screen(ui.Root());
    bool answered = false;
    std::vector<std::string> ran;
    // The third member is asked before the step runs; steps without one run at once.
    SceneLoad load(std::vector<SceneLoad::Step>{{"the server's answer", [&] { ran.push_back("answer"); }, [&] { return answered; }},
                                                {"the world screen", [&] { ran.push_back("world"); }}});
    screen.Show(load);
    for (int i = 0; i < 3; ++i) {
        screen.Update();
        EXPECT_EQ(screen.percentText.text, "0%");
        EXPECT_TRUE(screen.isLoading());
    }
    EXPECT_TRUE(ran.empty());
    answered = true;
    screen.Update();
    EXPECT_EQ(screen.percentText.text, "50%");
    screen.Update();
    EXPECT_FALSE(screen.panel.visible);
    EXPECT_EQ(ran, (std::vector<std::string>{"answer", "world"}));
}

}  // namespace
}  // namespace dm
