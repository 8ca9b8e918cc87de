// A scripted window run: the steps reach a screen through the window's real event queue, in order, one
// input per frame, and the script ends the run (with a failure when a step fails). Malformed scripts are
// refused before the window opens.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/window/game_window.h"
#include "client/window/screen.h"
#include "client/window/window_script.h"
#include "support/temp_dir.h"
#include "support/virtual_display_fixture.h"

namespace dm {
namespace {

// Writes down what each frame's input held.
class RecordingScreen : public Screen {
public:
    void Open(ui::UiContext&) override {}
    void Update(const ScreenFrame& frame) override {
        ++frame_;
        if (frame.input.KeyDown(ui::KeyCode::I)) events.push_back("I down @" + std::to_string(frame_));
        if (frame.input.KeyUp(ui::KeyCode::I)) events.push_back("I up @" + std::to_string(frame_));
        if (!frame.input.TypedText().empty()) events.push_back("text " + frame.input.TypedText());
        if (frame.input.MouseButtonDown(ui::PointerButton::Left)) {
            const Vector2 at = frame.input.MousePosition();
            events.push_back("click " + std::to_string(int(at.x)) + " " + std::to_string(int(at.y)));
        }
        if (frame.input.MouseButtonUp(ui::PointerButton::Left)) events.push_back("release");
    }
    std::optional<Camera> WorldCamera() const override { return std::nullopt; }
    void DrawWorld(Renderer3D&, TextOverlay&) override {}
    bool Finished() const override { return false; }
    std::optional<double> FrameCap() const override { return playerCap; }
    std::optional<double> playerCap;  // what the player chose in the settings; none: the options decide

    std::vector<std::string> events;

private:
    int frame_ = 0;
};

class WindowScriptTest : public ::testing::Test {
protected:
    void SetUp() override { DM_START_VIRTUAL_DISPLAY(display_, 320, 240); }

    GameWindowResult Run(WindowScript& script) {
        GameWindowOptions options;
        options.window.width = 320;
        options.window.height = 240;
        options.script = &script;
        return RunGameWindow(screen, options);
    }

    RecordingScreen screen;
    test::TempDir dir;

private:
    std::unique_ptr<VirtualDisplay> display_;
};

WindowScript Parsed(const std::string& text) {
    std::string error;
    std::optional<WindowScript> script = WindowScript::Parse(text, error);
    EXPECT_TRUE(script) << error;
    return script.value_or(WindowScript());
}

TEST_F(WindowScriptTest, StepsReachTheScreenInOrderThroughTheWindowsEvents) {
    const std::string shot = (dir.Path() / "shot.png").string();
    WindowScript script = Parsed("key I\ntype héllo wörld; click 100 50\n# a comment\nscreenshot " + shot);
    const GameWindowResult result = Run(script);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    ASSERT_EQ(screen.events.size(), 5u);
    EXPECT_EQ(screen.events[0].rfind("I down @", 0), 0u);
    // The key goes up in the frame after it went down.
    EXPECT_EQ(screen.events[1], "I up @" + std::to_string(std::stoi(screen.events[0].substr(8)) + 1));
    EXPECT_EQ(screen.events[2], "text héllo wörld");
    EXPECT_EQ(screen.events[3], "click 100 50");
    EXPECT_EQ(screen.events[4], "release");
    EXPECT_GT(std::filesystem::file_size(shot), 0u);
}

TEST_F(WindowScriptTest, AProgramVerbRunsAndItsFailureEndsTheRunWithItsLine) {
    WindowScript script = Parsed("poke one\nwait 0.05\npoke two\nkey I");
    std::vector<std::string> poked;
    script.AddVerb("poke", 1, [&](const std::vector<std::string>& args) -> std::string {
        poked.push_back(args[0]);
        return args[0] == "two" ? "two is refused" : "";
    });
    ASSERT_EQ(script.Validate(), "");
    const GameWindowResult result = Run(script);
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.error, "script line 3 (poke): two is refused");
    EXPECT_EQ(poked, (std::vector<std::string>{"one", "two"}));
    EXPECT_TRUE(screen.events.empty()) << "the step after the failed one never ran";
}

// Without a display that waits for its refresh (Xvfb never does), the loop still draws no more frames
// than the cap allows. Only the upper bound is checked: a slow machine draws fewer.
TEST_F(WindowScriptTest, TheFrameCapHoldsWhereTheDisplayDoesNotWait) {
    WindowScript script = Parsed("wait 0.5");
    GameWindowOptions options;
    options.window.width = 320;
    options.window.height = 240;
    options.window.vsync = false;
    options.script = &script;
    options.maxFramesPerSecond = 20;
    const GameWindowResult result = RunGameWindow(screen, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_LE(result.frames, int(result.seconds * 20 * 1.1) + 2) << result.frames << " frames in " << result.seconds << " s";

    // The cap the player chose in the settings holds instead of the option's.
    WindowScript again = Parsed("wait 0.5");
    options.script = &again;
    options.maxFramesPerSecond = 1000;
    screen.playerCap = 10;
    const GameWindowResult capped = RunGameWindow(screen, options);
    ASSERT_EQ(capped.exitCode, 0) << capped.error;
    EXPECT_LE(capped.frames, int(capped.seconds * 10 * 1.1) + 2) << capped.frames << " frames in " << capped.seconds << " s";
}

TEST(WindowScriptParse, MalformedScriptsAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;  // from Parse, or else from Validate
    };
    const Case cases[] = {
        {"wait", "script line 1: wait takes a number of seconds"},
        {"wait 1;wait -2", "script line 1: wait takes a number of seconds"},
        {"\nwait soon", "script line 2: wait takes a number of seconds"},
        {"click 10", "script line 1: click takes the pixel position X Y"},
        {"key NoSuchKey", "script line 1: unknown key 'NoSuchKey'"},
        {"key", "script line 1: key takes 1 argument(s)"},
        {"type", "script line 1: type takes 1 argument(s)"},
        {"wait 1\n  dance now", "script line 2: unknown step 'dance'"},
        {"screenshot a.png b.png", "script line 1: screenshot takes 1 argument(s)"},
    };
    for (const Case& c : cases) {
        std::string error;
        std::optional<WindowScript> script = WindowScript::Parse(c.text, error);
        if (script) error = script->Validate();
        EXPECT_EQ(error, c.error) << c.text;
    }
    std::string error;
    std::optional<WindowScript> fine = WindowScript::Parse("# nothing but a comment\n\n ; ;", error);
    ASSERT_TRUE(fine);
    EXPECT_TRUE(fine->steps().empty());
    EXPECT_TRUE(fine->Done());
}

}  // namespace
}  // namespace dm
