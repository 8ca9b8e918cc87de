// The NPC trading window drawn in a real window beside a merchant (a private Xvfb when
// DISPLAY is not set), kept as test output ("screenshots/npc_windows.png") and read back.
#include <gtest/gtest.h>

#include <memory>

#include "client/input/shipped_content.h"
#include "client/panels/game_panels.h"
#include "panels_screenshot.h"
#include "content/object_template.h"
#include "engine/render/render.h"
#include "support/screenshot_check.h"
#include "world/npc/npc.h"

namespace dm {
namespace {

TEST(NpcScreenshot, TheTradingWindowIsDrawn) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    test::PanelsScreenshot shot("npc_windows.png", 800, 450);
    ui::Rect costRect;
    const WorldScreenshotResult result = shot.Run(
        [&](GameWorld& world, Player& player) {
            const ObjectTemplate* merchantTemplate = ObjectTemplate::dict()->FindByName("TownMerchant");
            ASSERT_NE(merchantTemplate, nullptr);
            auto* merchant =
                dynamic_cast<Npc*>(world.Instantiate(*merchantTemplate, player.position() + Vector3{2, 0, 0}));
            ASSERT_NE(merchant, nullptr);
            player.SetTarget(merchant);
            player.SetGold(500);
            for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
            shot.panels->npcTrading.Show();
            shot.panels->npcTrading.buyIndex = 0;
            shot.panels->npcTrading.buyAmount.text = "3";
        },
        [&](Player&) { costRect = shot.panels->npcTrading.buyCost.ScreenRect(); });
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(shot.options.output);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // The cost of the chosen item is written in gold where the window put it.
    EXPECT_GT(test::PixelsLike(picture, shot.InPicture(costRect), Color::Hex(0xF1C40FFF), 40), 10);
}

}  // namespace
}  // namespace dm
