// The world with the HUD and the item windows drawn in a real window (a private Xvfb when DISPLAY is not
// set), kept as test output ("screenshots/world_hud.png") and read back: a drawn frame whose bars are
// where the panels put them.
#include <gtest/gtest.h>

#include "client/input/shipped_content.h"
#include "content/object_template.h"
#include "engine/render/render.h"
#include "panels_screenshot.h"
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

    test::PanelsScreenshot shot("world_hud.png", 800, 450);  // a phone's landscape screen
    shot.latency = 0.045;
    PlayerOverlayStyle overlays;
    shot.options.nameOverlay = [&](TextOverlay& overlay, const Entity& entity, Vector3 above) {
        overlays.AddTo(overlay, entity, nullptr, above);
    };
    ui::Rect healthRect, manaRect;
    Color healthColor, manaColor;
    const WorldScreenshotResult result = shot.Run(
        [&](GameWorld& world, Player& player) {
            const ObjectTemplate* wolfTemplate = ObjectTemplate::dict()->FindByName("PlainsWolf");
            ASSERT_NE(wolfTemplate, nullptr);
            auto* wolf =
                dynamic_cast<Monster*>(world.Instantiate(*wolfTemplate, player.position() + Vector3{3, 0, 0}));
            ASSERT_NE(wolf, nullptr);
            player.SetTarget(wolf);
            player.SetHealth(player.healthMax());
            player.SetMana(player.manaMax());
            for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
            shot.panels->inventory.panel.Show();
        },
        [&](Player&) {
            healthRect = shot.panels->healthMana.healthBar.ScreenRect();
            manaRect = shot.panels->healthMana.manaBar.ScreenRect();
            healthColor = shot.panels->healthMana.healthBar.fillColor;
            manaColor = shot.panels->healthMana.manaBar.fillColor;
        });
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(shot.options.output);
    ASSERT_EQ(picture.width, 800);
    ASSERT_EQ(picture.height, 450);
    EXPECT_GE(test::DistinctColours(picture), 16u);
    // The full health and mana bars show their fill colours where the layout put them.
    EXPECT_GT(test::PixelsLike(picture, shot.InPicture(healthRect), healthColor), 200);
    EXPECT_GT(test::PixelsLike(picture, shot.InPicture(manaRect), manaColor), 200);
}

}  // namespace
}  // namespace dm
