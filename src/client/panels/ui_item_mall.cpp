/*
 * Lists the mall's categories and the offers of the selected one, and sends unlock and coupon
 * commands. Refresh first brings category_ into range, rebuilds the category buttons, then calls
 * RefreshItems, which relies on that index. A category click changes just category_ and the scroll
 * position; the rows follow at the next Refresh. Commands name an offer by its category and row
 * index, so the rows must keep the order of the player's list.
 */
#include "client/panels/ui_item_mall.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"

namespace dm {

namespace {
constexpr float kWidth = 420;

// True for an empty text as well. The unsigned char parameter keeps bytes beyond ASCII from
// reaching std::isspace as negative values, which is undefined.
bool Blank(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}
}  // namespace

UIItemMall::UIItemMall(ui::Widget& parent, UIItemPopup& popup, UIInventory& inventory)
    : HudPanel(parent.Add<ui::Panel>("ItemMall", "Item Mall"), Shown::WhenOpened, ui::KeyCode::X),
      panel(Root<ui::Panel>()),
      header(panel.Add<ui::Text>("Header")),
      categories(panel.Add<ui::Widget>("Categories")),
      items(panel.Add<ui::ScrollView>("Items")),
      coupon(panel.Add<ui::InputField>("Coupon")),
      couponButton(panel.Add<ui::Button>("EnterCoupon", "Enter coupon")),
      popup_(popup),
      inventory_(inventory) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.size = {kWidth, 400};
    header.SetAnchor(ui::Anchor::TopLeft);
    header.position = {8, 6};
    header.size = {kWidth - 16, 22};
    categories.SetAnchor(ui::Anchor::TopLeft);
    categories.position = {8, 32};
    categories.size = {kWidth - 16, 28};
    categories.layout = ui::Layout::Horizontal;
    categories.spacing = 4;
    categoryPrototype_.size = {96, 28};
    // The button sits inside a plain widget, which is why CategoryButton goes through Child(i) and
    // then Child(0).
    categoryPrototype_.Add<ui::Button>("Button").size = {96, 28};
    items.SetAnchor(ui::Anchor::TopLeft);
    items.position = {8, 66};
    items.size = {kWidth - 16, 280};
    items.layout = ui::Layout::Vertical;
    items.spacing = 4;
    rowPrototype_.size = {kWidth - 32, 44};
    // Children are added in the order icon 0, name 1, price 2, unlock 3. Icon, UnlockButton and
    // RefreshItems cast by these indices, so a new widget belongs at the end.
    auto& icon = rowPrototype_.Add<ui::Slot>("Icon");
    icon.SetAnchor(ui::Anchor::TopLeft);
    icon.size = {40, 40};
    icon.draggable = icon.droppable = false;
    auto& name = rowPrototype_.Add<ui::Text>("Name");
    name.SetAnchor(ui::Anchor::TopLeft);
    name.position = {48, 10};
    name.size = {180, 22};
    auto& price = rowPrototype_.Add<ui::Text>("Price");
    price.SetAnchor(ui::Anchor::TopLeft);
    price.position = {232, 10};
    price.size = {80, 22};
    price.color = Color::Hex(0xF1C40FFF);
    auto& unlock = rowPrototype_.Add<ui::Button>("Unlock", "Unlock");
    unlock.SetAnchor(ui::Anchor::TopLeft);
    unlock.position = {312, 8};
    unlock.size = {72, 28};
    coupon.SetAnchor(ui::Anchor::BottomLeft);
    coupon.position = {8, -8};
    coupon.size = {260, 28};
    coupon.characterLimit = 64;
    couponButton.SetAnchor(ui::Anchor::BottomLeft);
    couponButton.position = {276, -8};
    couponButton.size = {128, 28};
    panel.visible = false;
}

ui::Button& UIItemMall::CategoryButton(size_t i) const {
    return static_cast<ui::Button&>(categories.Child(i).Child(0));
}
ui::Slot& UIItemMall::Icon(size_t row) const { return static_cast<ui::Slot&>(items.Child(row).Child(0)); }
ui::Button& UIItemMall::UnlockButton(size_t row) const {
    return static_cast<ui::Button&>(items.Child(row).Child(3));
}

void UIItemMall::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    header.text = p.name() + "   Lvl. " + std::to_string(p.level.get()) + "   Coins: " + GroupedDigits(p.coins.get());
    const size_t count = p.itemMallCategories.size();
    // The category list can shrink between refreshes: with category_ at 3 and two categories left,
    // the selection returns to 0. With no categories it is 0 too, and RefreshItems handles that
    // case.
    if (category_ >= static_cast<int32_t>(count)) category_ = 0;
    ui::BalanceChildren(categories, count, categoryPrototype_);
    for (size_t i = 0; i < count; ++i) {
        ui::Button& button = CategoryButton(i);
        button.text = p.itemMallCategories[i].category;
        button.interactable = static_cast<int32_t>(i) != category_;
        // The index is captured by value, since i changes as the loop goes on. Resetting the
        // scroll keeps a short category from opening at the offset of a long one.
        button.onClick = [this, index = static_cast<int32_t>(i)] {
            category_ = index;
            items.scroll = 0;
        };
    }
    RefreshItems(frame);

    // Field and button share one test, so no text can be typed while the button is waiting.
    const bool couponAllowed = p.Now() >= p.nextRiskyActionTime.get();
    coupon.interactable = couponButton.interactable = couponAllowed;
    couponButton.onClick = [this, frame] {
        if (!Blank(coupon.text)) SendCommand<&Player::CmdEnterCoupon>(frame, coupon.text);
        // Clears the field even when the text was blank and nothing was sent.
        coupon.text.clear();
    };
}

void UIItemMall::RefreshItems(const HudFrame& frame) {
    const Player& p = *frame.player();
    const bool any = category_ < static_cast<int32_t>(p.itemMallCategories.size());
    // One arm is a temporary, so the whole expression yields a temporary list; binding it to a
    // const reference keeps it alive until the function ends.
    const auto& offer = any ? p.itemMallCategories[static_cast<size_t>(category_)].items
                            : std::vector<DefinitionRef<ScriptableItem>>{};
    ui::BalanceChildren(items, offer.size(), rowPrototype_);
    for (size_t row = 0; row < offer.size(); ++row) {
        const ScriptableItem* data = offer[row].Get();
        ui::Slot& icon = Icon(row);
        auto& name = static_cast<ui::Text&>(items.Child(row).Child(1));
        auto& price = static_cast<ui::Text&>(items.Child(row).Child(2));
        ui::Button& unlock = UnlockButton(row);
        // An offer whose definition is not found still takes its row, so the indices of later rows
        // stay in step with the list. It shows the reference's name, no price and a disabled
        // button.
        if (!data) {
            icon.ClearContents();
            name.text = offer[row].Name();
            price.text.clear();
            unlock.interactable = false;
            continue;
        }
        // A local item of amount 1 supplies the look and the tooltip. It ends with this pass of
        // the loop, so the click handler copies the image and tooltip text.
        const Item item(*data);
        ShowItemSlot(icon, ItemSlot(item, 1));
        // Offers are for display, so they must not take part in dragging like the player's own
        // slots.
        icon.draggable = icon.droppable = false;
        icon.onClick = [this, image = IconOf(data->image, data->Name()), tip = item.ToolTip()] {
            popup_.Show(image, tip, nullptr, nullptr);
        };
        name.text = data->DisplayName();
        price.text = GroupedDigits(data->itemMallPrice) + " coins";
        // A price of 0 or less is not for sale here. With a price of 100, 99 coins leave the
        // button disabled and 100 enable it.
        unlock.interactable = p.health() > 0 && data->itemMallPrice > 0 && p.coins.get() >= data->itemMallPrice;
        // The handler keeps the category and row of this refresh, so a later change of category_
        // cannot redirect the purchase.
        unlock.onClick = [this, frame, category = category_, index = static_cast<int32_t>(row)] {
            SendCommand<&Player::CmdUnlockItem>(frame, category, index);
            // Opens the inventory right after sending, without looking at any result of the
            // purchase.
            inventory_.panel.Show();
        };
    }
}

}  // namespace dm
