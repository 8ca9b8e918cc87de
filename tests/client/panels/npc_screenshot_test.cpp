// The NPC trading window drawn in a real window beside a merchant (a private Xvfb when
// DISPLAY is not set), kept as test output ("screenshots/npc_windows.png") and read back.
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
#include "world/npc/npc.h"

namespace dm {
namespace {

TEST(NpcScreenshot, TheTradingWindowIsDrawn) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    test::TempDir dir;
    Preferences prefs(dir.Path() / "prefs.json");
    std::unique_ptr<Hud> hud;
    std::unique_ptr<GamePanels> panels;
    std::unique_ptr<LocalPlayer> local;
    ui::Rect costRect;
    WorldScreenshotOptions options;
    options.contentDir = test::ShippedContentDir();
    options.seconds = 0.4;
    options.width = 800;
    options.height = 450;
    options.output = test::ScreenshotPath("npc_windows.png");
    options.setUpInterface = [&](ui::UiContext& ui, GameWorld& world, Player& player) {
        hud = std::make_unique<Hud>(ui);
        panels = std::make_unique<GamePanels>(*hud);
        local = std::make_unique<LocalPlayer>(player, prefs);
        const ObjectTemplate* merchantTemplate = ObjectTemplate::dict()->FindByName("TownMerchant");
        ASSERT_NE(merchantTemplate, nullptr);
        auto* merchant = dynamic_cast<Npc*>(world.Instantiate(*merchantTemplate, player.position() + Vector3{2, 0, 0}));
        ASSERT_NE(merchant, nullptr);
        player.SetTarget(merchant);
        player.SetGold(500);
        for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
        panels->npcTrading.Show();
        panels->npcTrading.buyIndex = 0;
        panels->npcTrading.buyAmount.text = "3";
    };
    options.updateInterface = [&](ui::UiContext& ui, Player&) {
        HudFrame frame;
        frame.local = local.get();
        frame.now = local->player().Now();
        hud->Update(frame);
        ui.Layout();
        costRect = panels->npcTrading.buyCost.ScreenRect();
    };
    const WorldScreenshotResult result = RunWorldScreenshot(options);
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(options.output);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // The cost of the chosen item is written in gold where the window put it.
    EXPECT_GT(test::PixelsLike(picture, costRect, Color::Hex(0xF1C40FFF), 40), 10);
}

}  // namespace
}  // namespace dm
