// The item mall window on the shipped offer: its hot key, categories, what an unlock button allows and
// does, and the coupon field's pace.
#include <gtest/gtest.h>

#include "client/panels/ui_inventory.h"
#include "client/panels/ui_item_mall.h"
#include "client/panels/ui_item_popup.h"
#include "client/panels/panel_text.h"
#include "engine/core/log.h"
#include "panel_fixture.h"

namespace dm {
namespace {

// Drives the item mall window with a real player behind it, checking both what it displays and
// what its buttons do to that player. The three panels share one interface root, and the mall is
// given the popup and the inventory, which is why an unlock can bring up the bag. A test changes
// the player or presses a key, runs Frame() so the panels catch up, then reads the widgets.
class ItemMallPanelTest : public test::PanelTest {
protected:
    ItemMallPanelTest() : popup(ui.Root()), inventory(ui.Root(), popup), mall(ui.Root(), popup, inventory) {}
    void Frame() {
        const HudFrame frame = PanelTest::Frame();
        mall.Update(frame);
        inventory.Update(frame);
        popup.Update(frame);
        ui.Update(0.02);
        // Release() comes last, once the panels have been given this frame's keys; done earlier,
        // they could miss the press.
        Release();
    }
    void Open() {
        Press(ui::KeyCode::X);
        Frame();
        ASSERT_TRUE(mall.panel.visible);
    }

    UIItemPopup popup;
    UIInventory inventory;
    UIItemMall mall;
};

TEST_F(ItemMallPanelTest, XOpensTheOfferOfTheFirstCategoryWithTheBalance) {
    player->coins = 1250;
    Frame();
    EXPECT_FALSE(mall.panel.visible) << "a window waits for its key";
    Open();
    EXPECT_EQ(mall.header.text, "Hero   Lvl. 1   Coins: " + GroupedDigits(1250));
    ASSERT_EQ(mall.categories.ChildCount(), player->itemMallCategories.size());
    EXPECT_EQ(mall.CategoryButton(0).text, "Potions");
    EXPECT_FALSE(mall.CategoryButton(0).interactable) << "the current category";
    EXPECT_TRUE(mall.CategoryButton(2).interactable);
    EXPECT_EQ(mall.items.ChildCount(), player->itemMallCategories[0].items.size());
    Press(ui::KeyCode::X);
    Frame();
    EXPECT_FALSE(mall.panel.visible);
}

TEST_F(ItemMallPanelTest, AnotherCategoryScrollsToTheTopAndUnlockBuysAndOpensTheBag) {
    Open();
    mall.items.scroll = 40;
    mall.CategoryButton(2).onClick();
    Frame();
    EXPECT_EQ(mall.currentCategory(), 2);
    EXPECT_EQ(mall.items.scroll, 0);
    // Special: TomeOfInsight (250) first.
    player->coins = 249;
    Frame();
    EXPECT_FALSE(mall.UnlockButton(0).interactable) << "one coin short";
    player->coins = 250;
    Frame();
    ASSERT_TRUE(mall.UnlockButton(0).interactable);
    // The capture has to exist before the click, because the line it looks for is logged while the
    // unlock runs.
    log::LogCapture log;
    mall.UnlockButton(0).onClick();
    Frame();
    // The whole price is taken: 250 - 250 leaves 0.
    EXPECT_EQ(player->coins.get(), 0);
    EXPECT_EQ(player->InventoryCount(Item(*ScriptableItem::dict()->FindByName("TomeOfInsight"))), 1);
    EXPECT_EQ(player->expMultiplier.get(), 2) << "the multiplier item bought";
    EXPECT_TRUE(log.Contains("Hero unlocked TomeOfInsight"));
    EXPECT_TRUE(inventory.panel.visible);
}

TEST_F(ItemMallPanelTest, TheDeadCannotUnlock) {
    player->coins = 1000;
    Open();
    // Health drops only after the window is open, so the button has to follow the player's state
    // from frame to frame.
    player->SetHealth(0);
    Frame();
    EXPECT_FALSE(mall.UnlockButton(0).interactable);
}

TEST_F(ItemMallPanelTest, TheCouponButtonSendsTextThatIsNotBlankAndWaitsAfterwards) {
    Open();
    ASSERT_TRUE(mall.couponButton.interactable);
    log::LogCapture log;
    // Three spaces count as blank: the field is emptied, yet nothing is sent.
    mall.coupon.text = "   ";
    mall.couponButton.onClick();
    Frame();
    EXPECT_FALSE(log.Contains("coupon:"));
    EXPECT_TRUE(mall.coupon.text.empty());
    mall.coupon.text = "SPRING-27";
    mall.couponButton.onClick();
    Frame();
    EXPECT_TRUE(log.Contains("coupon: SPRING-27 => Hero@"));
    EXPECT_TRUE(mall.coupon.text.empty());
    // Only one short frame has passed since the click, so the button and the field are still
    // locked.
    EXPECT_FALSE(mall.couponButton.interactable) << "within couponWaitSeconds";
    EXPECT_FALSE(mall.coupon.interactable);
}

}  // namespace
}  // namespace dm
