// The trading and crafting windows drawn in a real window (a private Xvfb when DISPLAY is not set), kept
// as test output ("screenshots/trade_craft.png") and read back: a crafting run's progress bar and the
// partner's gold text are where the windows put them.
#include <gtest/gtest.h>

#include <memory>

#include "client/input/shipped_content.h"
#include "client/panels/game_panels.h"
#include "panels_screenshot.h"
#include "content/object_template.h"
#include "engine/render/render.h"
#include "support/screenshot_check.h"

namespace dm {
namespace {

TEST(TradeCraftScreenshot, TheCraftingWindowDrawsItsProgress) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    test::PanelsScreenshot shot("trade_craft.png", 1280, 720);
    ui::Rect progressRect;
    Color progressColor;
    float progress = 0;
    const WorldScreenshotResult result = shot.Run(
        [&](GameWorld&, Player& player) {
            for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
            const ScriptableItem* pelt = ScriptableItem::dict()->FindByName("WolfPelt");
            const ScriptableItem* fang = ScriptableItem::dict()->FindByName("WolfFang");
            ASSERT_TRUE(pelt && fang);
            player.inventory.Set(0, ItemSlot(Item(*pelt), 2));
            player.inventory.Set(1, ItemSlot(Item(*fang), 3));
            player.craftingIndices = {0, 1, -1, -1, -1, -1};
            shot.panels->inventory.panel.Show();
            shot.panels->crafting.panel.Show();
            // A run half done: "CRAFTING" with half of the bow's time left.
            player.craftingTimeEnd = player.Now() + 2;
        },
        [&](Player&) {
            progressRect = shot.panels->crafting.progress.ScreenRect();
            progressColor = shot.panels->crafting.progress.fillColor;
            progress = shot.panels->crafting.progress.value;
        },
        // The screenshot's world does not run the state machine's crafting: the state is set for show.
        [](Player& player) { player._state = states::kCrafting; });
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(shot.options.output);
    ASSERT_EQ(picture.width, 1280);
    ASSERT_GT(progress, 0.3f);
    ASSERT_LT(progress, 0.9f);
    // The filled part of the bar, and only about that much of it, shows the fill colour.
    const int filled = test::PixelsLike(picture, shot.InPicture(progressRect), progressColor);
    const ui::Rect bar = shot.InPicture(progressRect);
    const int all = int(bar.w * bar.h);
    EXPECT_GT(filled, all * progress * 0.6f);
    EXPECT_LT(filled, all * progress * 1.4f);
}

TEST(TradeCraftScreenshot, TheTradingWindowDrawsBothSides) {
    test::RegisterShippedKinds();
    if (!VirtualDisplay(900, 600).Available() && !VirtualDisplay::XvfbInstalled()) GTEST_SKIP() << "no display";

    test::PanelsScreenshot shot("trading.png", 1280, 720);
    Player* partner = nullptr;
    ui::Rect goldRect;
    Color goldColor;
    bool shown = false;
    const WorldScreenshotResult result = shot.Run(
        [&](GameWorld& world, Player& player) {
            for (int32_t i = 0; i < player.inventorySize; ++i) player.inventory.Add(ItemSlot());
            const ObjectTemplate* warrior = ObjectTemplate::dict()->FindByName("Warrior");
            ASSERT_NE(warrior, nullptr);
            partner = dynamic_cast<Player*>(world.Instantiate(*warrior, player.position() + Vector3{2, 0, 0}));
            ASSERT_NE(partner, nullptr);
            partner->SetName("Bob");
            const ScriptableItem* potion = ScriptableItem::dict()->FindByName("SmallHealthPotion");
            ASSERT_NE(potion, nullptr);
            player.inventory.Set(0, ItemSlot(Item(*potion), 5));
            player.SetGold(300);
            player.SetTarget(partner);
            player.tradeRequestFrom = std::string("Bob");
            player.tradeStatus = TradeStatus::Locked;
            player.tradeOfferGold = 120;
            partner->tradeStatus = TradeStatus::Accepted;
            partner->tradeOfferGold = 45;
            while (partner->tradeOfferItems.Count() < Player::kTradeOfferSlots) partner->tradeOfferItems.Add(-1);
            partner->tradeOfferItems.Set(1, 7);
            player.tradePartnerOffer[1] = ItemSlot(Item(*potion), 2);
            shot.panels->inventory.panel.Show();
        },
        [&](Player&) {
            shown = shot.panels->playerTrading.panel.visible;
            goldRect = shot.panels->playerTrading.partnerGold.ScreenRect();
            goldColor = shot.panels->playerTrading.partnerGold.color;
        },
        // Set for show each frame: the screenshot's world runs no trade.
        [&](Player& player) {
            player._state = states::kTrading;
            player.SetTarget(partner);
            while (player.tradeOfferItems.Count() < Player::kTradeOfferSlots) player.tradeOfferItems.Add(-1);
            player.tradeOfferItems.Set(0, 0);
        });
    ASSERT_TRUE(result.ok) << result.error;

    const Pixels picture = LoadImage(shot.options.output);
    // The partner's gold is written in the gold colour where the window puts it.
    EXPECT_GT(test::PixelsLike(picture, shot.InPicture(goldRect), goldColor, 40), 10);
}

}  // namespace
}  // namespace dm
