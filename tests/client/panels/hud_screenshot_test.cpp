// The world with the HUD and the item windows drawn in a real window (a private Xvfb when DISPLAY is not
// set), kept as test output ("screenshots/world_hud.png") and read back: a drawn frame whose bars are
// where the panels put them.
#include <gtest/gtest.h>

#include <memory>

#include "client/input/shipped_content.h"
#include "client/panels/game_panels.h"
#include "client/window/world_view_screenshot.h"
#include "content/object_template.h"
#include "engine/prefs/preferences.h"
#include "engine/render/render.h"
#include "support/screenshot_check.h"
#include "support/temp_dir.h"
#include "world/monster/monster.h"

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer reads its options through this hook, so the suppressions hold however the test is run.
extern "C" const char* __lsan_default_options() { return "suppressions=" DROSSMOOR_LSAN_SUPPRESSIONS; }
#endif

namespace dm {
namespace {

TEST(HudScreenshot, TheWorldWithTheHudIsADrawnFrame) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    // Built on the screenshot's own interface, which ends with the run: only values are kept past it.
    test::TempDir dir;
    Preferences prefs(dir.Path() / "prefs.json");
    std::unique_ptr<Hud> hud;
    std::unique_ptr<GamePanels> panels;
    std::unique_ptr<LocalPlayer> local;
    ui::Rect healthRect, manaRect;
    Color healthColor, manaColor;
    WorldScreenshotOptions options;
    options.contentDir = test::ShippedContentDir();
    options.seconds = 0.4;
    options.width = 800;  // a phone's landscape screen
    options.height = 450;
    options.output = test::ScreenshotPath("world_hud.png");
    options.setUpInterface = [&](ui::UiContext& ui, GameWorld& world, Player& player) {
        hud = std::make_unique<Hud>(ui);
        panels = std::make_unique<GamePanels>(*hud);
        local = std::make_unique<LocalPlayer>(player, prefs);
        const ObjectTemplate* wolfTemplate = ObjectTemplate::dict()->FindByName("PlainsWolf");
        ASSERT_NE(wolfTemplate, nullptr);
        auto* wolf = dynamic_cast<Monster*>(world.Instantiate(*wolfTemplate, player.position() + Vector3{3, 0, 0}));
        ASSERT_NE(wolf, nullptr);
        player.SetTarget(wolf);
        player.SetHealth(player.healthMax());
        player.SetMana(player.manaMax());
        for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
        panels->inventory.panel.Show();
    };
    options.updateInterface = [&](ui::UiContext& ui, Player& player) {
        HudFrame frame;
        frame.local = local.get();
        frame.now = player.Now();
        frame.latency = 0.045;
        hud->Update(frame);
        ui.Layout();
        healthRect = panels->healthMana.healthBar.ScreenRect();
        manaRect = panels->healthMana.manaBar.ScreenRect();
        healthColor = panels->healthMana.healthBar.fillColor;
        manaColor = panels->healthMana.manaBar.fillColor;
    };
    PlayerOverlayStyle overlays;
    options.nameOverlay = [&](TextOverlay& overlay, const Entity& entity, Vector3 above) {
        overlays.AddTo(overlay, entity, nullptr, above);
    };
    const WorldScreenshotResult result = RunWorldScreenshot(options);
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(options.output);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 450);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // The full health and mana bars show their fill colours where the layout put them.
    EXPECT_GT(test::PixelsLike(picture, healthRect, healthColor), 200);
    EXPECT_GT(test::PixelsLike(picture, manaRect, manaColor), 200);
}

}  // namespace
}  // namespace dm
