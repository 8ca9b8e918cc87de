// Each lobby screen drawn over the world in a real window (a private Xvfb when DISPLAY is not set), kept
// as test output ("screenshots/login.png", "selection.png", "creation.png") and read back: a drawn frame
// with the screen's panel where the layout put it, on a phone-sized window.
#include <gtest/gtest.h>

#include "client/input/shipped_content.h"
#include "client/window/world_view_screenshot.h"
#include "engine/render/render.h"
#include "engine/ui/ui_scale.h"
#include "screens_fixture.h"
#include "support/screenshot_check.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm {
namespace {

// The screens of a client that is not connected; the state decides which one shows.
struct ScreensOverWorld {
    ManualClock clock;
    Random random{5};
    World objects{clock, random, WorldSettings{.firstLocalId = kFirstClientLocalId}};
    GameWorld world{objects, {false, true}};
    net::NetClient net{clock};
    ClientReplication replication{net, world};
    NetworkAuthenticatorMMO auth;
    NetworkManagerMMOClient manager{net, replication, auth};
    test::TempDir dir;
    Preferences prefs{dir.Path() / "prefs.json"};
    CharacterPreviews previews;
    std::unique_ptr<LobbyScreens> screens;
    ~ScreensOverWorld() {
        screens.reset();
        objects.Clear();
    }
};

struct Shot {
    const char* file;
    NetworkState state;
    bool creation;
    const char* panel;
};

class ScreensScreenshotTest : public ::testing::TestWithParam<Shot> {};

TEST_P(ScreensScreenshotTest, TheScreenIsADrawnFrame) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";
    const Shot shot = GetParam();
    ScreensOverWorld lobby;
    ui::Rect panelRect;
    Color panelColor;

    WorldScreenshotOptions options;
    options.contentDir = test::ShippedContentDir();
    options.seconds = 0.2;
    options.width = 800;
    options.height = 450;
    options.output = test::ScreenshotPath(shot.file);
    options.setUpInterface = [&](ui::UiContext& ui, GameWorld&, Player&) {
        LoginActions actions;
        lobby.screens = std::make_unique<LobbyScreens>(ui.Root(), lobby.manager, lobby.auth, lobby.prefs,
                                                       actions, lobby.previews);
        lobby.screens->login.accountInput.text = "alice";
        lobby.screens->login.passwordInput.text = "secret12";
        lobby.manager.state = shot.state;
        lobby.manager.charactersAvailableMsg = test::Characters({{"Lord", "Mage"}, {"Squire", "Warrior"}});
        lobby.manager.selection = 0;
        if (shot.creation) lobby.screens->creation.Show();
    };
    options.updateInterface = [&](ui::UiContext& ui, Player&) {
        lobby.screens->Update();
        ui.Layout();
        const ui::Widget* panel = ui.FindByName(shot.panel);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->VisibleInHierarchy());
        panelRect = panel->ScreenRect();
        panelColor = panel->color;
    };
    const WorldScreenshotResult result = RunWorldScreenshot(options);
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(options.output);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 450);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // Inside the screen, on a phone: the panel's background shows over a good part of its rectangle.
    // The window draws the interface scaled (engine/ui/ui_scale.h): the panel's rectangle in its pixels.
    const float s = ui::UiScaleFor({800, 450});
    const ui::Rect shown{panelRect.x * s, panelRect.y * s, panelRect.w * s, panelRect.h * s};
    EXPECT_GE(shown.x, 0);
    EXPECT_GE(shown.y, 0);
    EXPECT_LE(shown.x + shown.w, 800);
    EXPECT_LE(shown.y + shown.h, 450);
    EXPECT_GT(test::PixelsLike(picture, shown, panelColor, 20), int(shown.w * shown.h / 4));
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensScreenshotTest,
                         ::testing::Values(Shot{"login.png", NetworkState::Offline, false, "Login"},
                                           Shot{"selection.png", NetworkState::Lobby, false, "CharacterSelection"},
                                           Shot{"creation.png", NetworkState::Lobby, true, "CharacterCreation"}),
                         [](const auto& info) {
                             std::string name = info.param.file;
                             return name.substr(0, name.find('.'));
                         });

}  // namespace
}  // namespace dm
