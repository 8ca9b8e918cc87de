// The world screen in a real window (a private Xvfb when DISPLAY is not set): the starter world with a
// Warrior as the local player, the HUD over it, the screenshot after the given time. And the screen's
// frame logic without drawing: the local player's start and end as the session reports them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "../input/shipped_content.h"
#include "client/flow/graphics_quality.h"
#include "client/ui/hud.h"
#include "client/window/game_window.h"
#include "client/window/scene_session.h"
#include "client/window/world_screen.h"
#include "content/object_template.h"
#include "engine/audio/audio.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render.h"
#include "support/virtual_display_fixture.h"
#include "support/temp_dir.h"
#include "world/player/player.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm {
namespace {

class WorldScreenTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        test::RegisterShippedKinds();
        RegisterClientHooks();
        SetCurrentContent(Content::FromFolder(test::ShippedContentDir()));
    }
    test::TempDir dir;
    Preferences prefs{dir.Path() / "prefs.json"};
    Audio audio;
};

// A frame of the screen without a window: the interface is updated as the loop would.
void Frame(WorldScreen& screen, ui::UiContext& ui, ui::InputState& input, double dt = 1.0 / 30) {
    input.BeginFrame();
    screen.Update(ScreenFrame{ui, input, dt, ui.ScreenSize()});
    ui.Update(dt);
}

TEST_F(WorldScreenTest, TheLocalPlayerStartsWhenItEntersAndEndsWhenItGoes) {
    SceneSession session("Drossmoor");
    ASSERT_EQ(session.error(), "");
    WorldScreen screen(session, prefs, audio);
    ui::UiContext ui;
    ui::InputState input;
    screen.Open(ui);
    Frame(screen, ui, input);
    EXPECT_EQ(screen.local(), nullptr);
    EXPECT_FALSE(screen.WorldCamera().has_value());  // nobody to follow yet
    EXPECT_FALSE(screen.hud()->skillbar().panel().VisibleInHierarchy());

    Player* hero = session.AddLocalPlayer("Warrior", "Hero");
    ASSERT_NE(hero, nullptr);
    Frame(screen, ui, input);
    ASSERT_NE(screen.local(), nullptr);
    EXPECT_EQ(&screen.local()->player(), hero);
    EXPECT_TRUE(screen.hud()->skillbar().panel().VisibleInHierarchy());
    EXPECT_EQ(screen.local()->skillbar()[0].reference, "WarriorAttack");
    // A new character in a world with the story sees the welcome.
    EXPECT_TRUE(screen.hud()->narrative().panel().visible);
    EXPECT_EQ(prefs.GetString(LocalPlayer::kFirstLoginKey), "Hero");
    // The camera follows the hero from its fixed angle.
    ASSERT_TRUE(screen.WorldCamera().has_value());
    const auto shown = screen.WorldCamera()->WorldToScreen(hero->position() + screen.camera().offset, {1280, 720});
    ASSERT_TRUE(shown.has_value());
    EXPECT_LT((shown->position - Vector2(640, 360)).Magnitude(), 2.0f);

    screen.local()->skillbar()[5].reference = "WarriorAttack";
    session.world()->objects().Destroy(hero->id());
    Frame(screen, ui, input);
    EXPECT_EQ(screen.local(), nullptr);
    EXPECT_FALSE(screen.hud()->skillbar().panel().VisibleInHierarchy());
    EXPECT_EQ(Preferences(prefs.Path()).GetString("Hero_skillbar_5"), "WarriorAttack");
}

TEST_F(WorldScreenTest, SoundsOfThePlayersPlayOnceAndTheMusicRunsWithALocalPlayer) {
    SceneSession session("Drossmoor");
    WorldScreen screen(session, prefs, audio);
    ui::UiContext ui;
    ui::InputState input;
    screen.Open(ui);
    Player* hero = session.AddLocalPlayer("Warrior", "Hero");
    ASSERT_NE(hero, nullptr);
    Frame(screen, ui, input);
    hero->clipsToPlay = {"levelup", "cast"};
    Frame(screen, ui, input);
    EXPECT_EQ(screen.sounds().ClipsPlayed(), 2);
    EXPECT_TRUE(hero->clipsToPlay.empty());
    Frame(screen, ui, input);
    EXPECT_EQ(screen.sounds().ClipsPlayed(), 2);
    // Without a device (SDL_AUDIODRIVER=dummy may still give one) nothing fails; with one, music plays.
    if (audio.HasDevice()) {
        EXPECT_TRUE(audio.MusicPlaying());
    }
}

TEST_F(WorldScreenTest, TheShortcutBarOpensTheSettingsWhoseMusicToggleTheSoundsFollow) {
    SceneSession session("Drossmoor");
    WorldScreen screen(session, prefs, audio);
    ui::UiContext ui;
    ui::InputState input;
    screen.Open(ui);
    Frame(screen, ui, input);
    ASSERT_NE(screen.settings(), nullptr);
    EXPECT_EQ(screen.hud()->shortcuts().PanelOf("Settings"), &screen.settings()->panel);
    EXPECT_EQ(prefs.GetInt("qualityLevel", -1), -1);  // nothing chosen yet: the default level stands
    EXPECT_FALSE(screen.settings()->quality.MediumButton.interactable);

    screen.settings()->panel.Show();
    Frame(screen, ui, input);
    ui.ClickAt(screen.settings()->quality.HighButton.ScreenRect().Center());
    EXPECT_EQ(prefs.GetInt("qualityLevel"), 3);
    ui.SetToggle(screen.settings()->sound.musicToggle, false);
    Frame(screen, ui, input);
    EXPECT_FALSE(screen.sounds().musicOn);
}

// The quality level kept from an earlier run is in force before the first frame: how far from the hero
// the world is drawn, and a click on another level changes it at once.
TEST_F(WorldScreenTest, TheStoredQualityLevelDecidesHowFarTheWorldIsDrawn) {
    struct Case {
        int storedLevel;
        bool shownAt[3];  // wolves 20, 70 and 150 m east of the hero
    };
    const Case cases[] = {{0, {true, false, false}}, {1, {true, true, false}}, {3, {true, true, true}}};
    const float distances[] = {20, 70, 150};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.storedLevel);
        prefs.SetInt("qualityLevel", c.storedLevel);
        SceneSession session("Drossmoor");
        Player* hero = session.AddLocalPlayer("Warrior", "Hero");
        ASSERT_NE(hero, nullptr);
        const ObjectTemplate* wolf = ObjectTemplate::dict()->FindByName("PlainsWolf");
        ASSERT_NE(wolf, nullptr);
        std::vector<const WorldObject*> wolves;
        for (float d : distances) wolves.push_back(session.world()->Instantiate(*wolf, hero->position() + Vector3{d, 0, 0}));
        WorldScreen screen(session, prefs, audio);
        ui::UiContext ui;
        ui::InputState input;
        screen.Open(ui);
        EXPECT_EQ(screen.graphics().drawDistance, GraphicsQuality::ForLevel(c.storedLevel).drawDistance);
        Frame(screen, ui, input);
        ASSERT_NE(screen.view(), nullptr);
        const auto visible = screen.view()->VisibleEntities();
        for (size_t i = 0; i < wolves.size(); ++i)
            EXPECT_EQ(std::count(visible.begin(), visible.end(), wolves[i]), c.shownAt[i] ? 1 : 0) << distances[i] << " m";
        EXPECT_EQ(std::count(visible.begin(), visible.end(), hero), 1);

        screen.settings()->quality.OnButtonClicked(QualityButtons::kHigh);
        Frame(screen, ui, input);
        const auto atHigh = screen.view()->VisibleEntities();
        for (const WorldObject* w : wolves) EXPECT_EQ(std::count(atHigh.begin(), atHigh.end(), w), 1);
    }
}

// Each level costs less than the one above it: it draws and names no farther.
TEST(GraphicsQuality, LowerLevelsDrawAndNameNoFarther) {
    const GraphicsQuality low = GraphicsQuality::ForLevel(0), medium = GraphicsQuality::ForLevel(1),
                          high = GraphicsQuality::ForLevel(3);
    EXPECT_LT(low.drawDistance, medium.drawDistance);
    EXPECT_LT(medium.drawDistance, high.drawDistance);
    EXPECT_LT(low.nameDistance, medium.nameDistance);
    EXPECT_LE(medium.nameDistance, high.nameDistance);
    EXPECT_EQ(GraphicsQuality::ForLevel(-5).drawDistance, low.drawDistance);
    EXPECT_EQ(GraphicsQuality::ForLevel(2).drawDistance, high.drawDistance);
}

class WorldWindowTest : public WorldScreenTest {
protected:
    void SetUp() override {
        DM_START_VIRTUAL_DISPLAY(display_, 1100, 860);
    }
    std::unique_ptr<VirtualDisplay> display_;
};

TEST_F(WorldWindowTest, TheWindowShowsTheWorldWithTheHudAndWritesTheScreenshot) {
    SceneSession session("Drossmoor");
    ASSERT_NE(session.AddLocalPlayer("Warrior", "Hero"), nullptr);
    WorldScreen screen(session, prefs, audio);
    GameWindowOptions options;
    options.window.width = 800;
    options.window.height = 600;
    options.window.vsync = false;
    options.screenshot = dir.Path() / "host.png";
    if (const char* keep = std::getenv("DROSSMOOR_KEEP_SCREENSHOT")) options.screenshot = keep;
    options.screenshotAfter = 0.5;

    const GameWindowResult result = RunGameWindow(screen, options);
    ASSERT_EQ(result.exitCode, 0) << result.error;
    EXPECT_GE(result.seconds, 0.5);
    ASSERT_NE(screen.view(), nullptr);
    EXPECT_GE(screen.view()->VisibleEntities().size(), 2u);

    const Pixels picture = LoadImage(*options.screenshot);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 600);
    std::set<uint32_t> colours;
    for (int y = 0; y < picture.height; y += 2)
        for (int x = 0; x < picture.width; x += 2) colours.insert(picture.At(x, y) | 0xFF);
    EXPECT_GE(colours.size(), 16u) << "a blank or flat picture";
}

}  // namespace
}  // namespace dm

namespace dm {
namespace {

// A window's key as the player bound it, in an earlier run or in the settings now, is the one that opens
// it; and the frame cap and readout the settings keep reach the loop and the HUD.
TEST_F(WorldScreenTest, TheSettingsKeysFrameCapAndReadoutAreTheOnesInUse) {
    prefs.SetString("key.inventory", "F2");
    prefs.SetInt("maxFps", 30);
    prefs.SetBool("showReadout", false);
    SceneSession session("Drossmoor");
    ASSERT_NE(session.AddLocalPlayer("Warrior", "Hero"), nullptr);
    WorldScreen screen(session, prefs, audio);
    ui::UiContext ui;
    ui::InputState input;
    screen.Open(ui);
    Frame(screen, ui, input);
    ASSERT_NE(screen.local(), nullptr);
    EXPECT_EQ(screen.FrameCap(), 30.0);
    EXPECT_FALSE(screen.panels()->latency.panel.VisibleInHierarchy());
    EXPECT_FALSE(screen.panels()->latency.frameTime.VisibleInHierarchy());

    auto press = [&](ui::KeyCode key) {
        input.BeginFrame();
        input.SetKey(key, true);
        screen.Update(ScreenFrame{ui, input, 1.0 / 30, ui.ScreenSize()});
        ui.Update(1.0 / 30);
        input.BeginFrame();
        input.SetKey(key, false);
        screen.Update(ScreenFrame{ui, input, 1.0 / 30, ui.ScreenSize()});
        ui.Update(1.0 / 30);
    };
    ui::Panel& inventory = screen.panels()->inventory.panel;
    press(ui::KeyCode::I);
    EXPECT_FALSE(inventory.visible) << "I no longer opens the inventory";
    press(ui::KeyCode::F2);
    EXPECT_TRUE(inventory.visible);

    // Rebound in the settings: the key pressed for the binding does not also toggle a window.
    screen.hud()->narrative().panel().Hide();  // the welcome stands in the middle
    screen.settings()->panel.Show();
    Frame(screen, ui, input);
    ASSERT_TRUE(ui.Click("KeyBindings/skills/Key"));
    press(ui::KeyCode::I);
    EXPECT_EQ(screen.panels()->skills.hotKey, ui::KeyCode::I);
    EXPECT_TRUE(inventory.visible);
    EXPECT_FALSE(screen.panels()->skills.panel.visible);
    press(ui::KeyCode::I);
    EXPECT_TRUE(screen.panels()->skills.panel.visible);

    ui.SetToggle(screen.settings()->readoutToggle, true);
    Frame(screen, ui, input);
    EXPECT_TRUE(screen.panels()->latency.panel.VisibleInHierarchy());
    EXPECT_TRUE(screen.panels()->latency.frameTime.VisibleInHierarchy());
    EXPECT_NE(screen.panels()->latency.frameTime.text.find("33.3 ms"), std::string::npos)
        << screen.panels()->latency.frameTime.text;
}

}  // namespace
}  // namespace dm
