/*
 * Keeps the storage window in step with the player's records and turns clicks into buy and gold
 * commands. Open sets a flag that OpenRequested consumes, clearing wasOpen_; the next Refresh then
 * runs OnOpened to reset the pages before it fills them. Handlers that need the current frame are
 * bound again on refresh, while shownPrice_, state and messageUntil_ carry a choice from one click
 * to later steps. Which page is current is kept in the pages' own visibility.
 */
#include "client/panels/storage_helper.h"

#include <algorithm>
#include <charconv>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/panels/record_view.h"
#include "client/ui/drag_and_drop.h"
#include "world/storage_settings.h"

namespace dm {

namespace {

constexpr float kWidth = 300;
constexpr float kHeight = 330;
constexpr float kStartHeight = 72;
const Color kSuccessColor = Color::Hex(0x2ECC71FF);
const Color kFailedColor = Color::Hex(0xE74C3CFF);

// "0" for 0, else the digits grouped by three.
std::string GoldText(int64_t gold) { return gold == 0 ? "0" : GroupedDigits(gold); }

// The default width makes two columns in the 300 wide window: a button at 8 ends at 144, and one
// at 156 ends at 292, leaving the same margin of 8.
ui::Button& AddButton(ui::Widget& parent, const char* name, const char* text, Vector2 at, Vector2 size = {136, 30}) {
    auto& b = parent.Add<ui::Button>(name, text);
    b.SetAnchor(ui::Anchor::TopLeft);
    b.position = at;
    b.size = size;
    return b;
}

ui::Text& AddText(ui::Widget& parent, const char* name, Vector2 at, Vector2 size = {280, 20}) {
    auto& t = parent.Add<ui::Text>(name);
    t.SetAnchor(ui::Anchor::TopLeft);
    t.position = at;
    t.size = size;
    return t;
}

// Each page covers the whole window from the same corner, so visibility and front-to-back order
// decide what the player sees.
ui::Widget& AddPage(ui::Panel& panel, const char* name) {
    auto& page = panel.Add<ui::Widget>(name);
    page.SetAnchor(ui::Anchor::TopLeft);
    page.position = {0, 0};
    page.size = {kWidth, kHeight};
    return page;
}

}  // namespace

// The base class adds the panel, and the reference members then bind in the order the header
// declares them. A page must therefore stay declared before the widgets added to it, whatever the
// order written here.
StorageHelper::StorageHelper(ui::Widget& parent, UIInventory& inventory, UIItemPopup& popup)
    : HudPanel(parent.Add<ui::Panel>("Storage", "Storage"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      startPage(AddPage(panel, "StartPage")),
      buyButton(AddButton(startPage, "Buy", "Buy", {8, 8})),
      openButton(AddButton(startPage, "Open", "Open", {156, 8})),
      buyPage(AddPage(panel, "BuyPage")),
      priceText(AddText(buyPage, "Price", {8, 8})),
      buyGoldText(AddText(buyPage, "Gold", {8, 32})),
      buyMessage(AddText(buyPage, "Message", {8, 56})),
      okButton(AddButton(buyPage, "OK", "OK", {8, 84})),
      cancelButton(AddButton(buyPage, "Cancel", "Cancel", {156, 84})),
      storagePage(AddPage(panel, "StoragePage")),
      slotsText(AddText(storagePage, "SlotsLabel", {8, 4})),
      slots(storagePage.Add<ui::SlotList>("StorageSlots", slot_kinds::kStorage, Vector2{40, 40}, 6, 4)),
      expandButton(AddButton(storagePage, "Expand", "+", {256, 2}, {36, 22})),
      storageGoldText(AddText(storagePage, "StorageGold", {8, 230})),
      depositButton(AddButton(storagePage, "Deposit", "Deposit", {8, 254})),
      withdrawButton(AddButton(storagePage, "Withdraw", "Withdraw", {156, 254})),
      amountField(storagePage.Add<ui::InputField>("Amount")),
      confirmButton(AddButton(storagePage, "Confirm", "OK", {156, 290})),
      inventory_(inventory),
      popup_(popup) {
    panel.SetAnchor(ui::Anchor::Center);
    panel.position = {-150, 0};
    panel.size = {kWidth, kHeight};
    slots.SetAnchor(ui::Anchor::TopLeft);
    slots.position = {8, 28};
    // Starting at 28, the list ends at 224, just above the storage gold line at 230.
    slots.size = {kWidth - 16, 196};
    amountField.SetAnchor(ui::Anchor::TopLeft);
    amountField.position = {8, 290};
    amountField.size = {136, 30};
    amountField.text = "0";
    storageGoldText.color = Color::Hex(0xF1C40FFF);
    buyGoldText.color = Color::Hex(0xF1C40FFF);

    buyButton.onClick = [this] {
        // Buying from the start page means owning no slots yet, so the price is that of the step
        // from size 0.
        shownPrice_ = StorageSettings::Current().NextStepPrice(0);
        // The storage page is shown beneath the buy page, so it is what remains once the buy page
        // closes.
        storagePage.visible = true;
        buyPage.visible = true;
        startPage.visible = false;
    };
    openButton.onClick = [this] {
        storagePage.visible = true;
        inventory_.root().visible = true;
        startPage.visible = false;
    };
    cancelButton.onClick = [this] { buyPage.visible = false; };
    depositButton.onClick = [this] { StartGoldMode(State::goldToStorage); };
    withdrawButton.onClick = [this] { StartGoldMode(State::goldFromStorage); };
    panel.visible = false;
}

// Reading the request also clears it, so one Open call is answered once. Clearing wasOpen_ makes
// the following Refresh run OnOpened.
bool StorageHelper::OpenRequested(const HudFrame&) {
    const bool open = openRequested_;
    openRequested_ = false;
    if (open) wasOpen_ = false;  // the start page again
    return open;
}

// Both the field's display and the confirmed command go through here, so they follow the same
// limits. With 500 gold carried, 900 stored and a ceiling of 1000, typing 700 to deposit gives
// 100; withdrawing gives 700.
int64_t StorageHelper::ClampedAmount(const std::string& text, State mode, const Player& player,
                                     const StorageSettings& settings) {
    int64_t amount = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    // A number too large for 64 bits becomes the largest one, for the limits below to cut down,
    // instead of 0. Text with anything after the digits, such as "12a", parses in part and is
    // refused by the `end` check.
    if (error == std::errc::result_out_of_range) amount = text.starts_with('-') ? 0 : INT64_MAX;
    else if (error != std::errc() || end != text.data() + text.size()) amount = 0;
    amount = std::max<int64_t>(amount, 0);
    // The room is held at 0 or more, so storage already above its ceiling takes no deposit instead
    // of yielding a negative amount.
    if (mode == State::goldToStorage)
        return std::min({amount, player.gold(), std::max<int64_t>(settings.maxGoldInStorage - player.goldInStorage.get(), 0)});
    return std::min(amount, player.goldInStorage.get());
}

// Runs on the first Refresh after a request and clears what the previous visit left behind. Buy
// and Open exclude each other: the player either has storage or can buy it.
void StorageHelper::OnOpened(const Player& player, const StorageSettings& settings) {
    startPage.visible = true;
    storagePage.visible = false;
    buyPage.visible = false;
    const bool hasStorage = player.storageSize.get() > 0;
    buyButton.interactable = !hasStorage;
    openButton.interactable = hasStorage;
    // With this setting an owner skips the start page, and the inventory opens alongside as it
    // does on "Open".
    if (hasStorage && settings.autoEnterStorage) {
        startPage.visible = false;
        storagePage.visible = true;
        inventory_.root().visible = true;
    }
    storageGoldText.visible = depositButton.visible = withdrawButton.visible = settings.allowStorageGold;
    amountField.visible = confirmButton.visible = false;
    amountField.text = "0";
    buyMessage.text.clear();
    // Drops a message timer from the last visit; left running, it would close the buy page during
    // this one.
    messageUntil_ = -1;
    // OK may still be disabled from a press whose message had not run out.
    okButton.interactable = true;
}

// The mode set here decides both how the typed amount is limited and which way ConfirmAmount moves
// the gold.
void StorageHelper::StartGoldMode(State mode) {
    state = mode;
    amountField.visible = confirmButton.visible = true;
    depositButton.visible = false;
}

bool StorageHelper::HotKeyConfirmAmount(const HudFrame& frame) const { return frame.KeyDown(ui::KeyCode::Return); }

// Reached from the confirm button and from the Return key.
void StorageHelper::ConfirmAmount(const HudFrame& frame) {
    const Player& p = *frame.player();
    if (!amountField.text.empty()) {
        // Clamped again against the player's gold as it is now, since the field's text may be
        // older than the balances.
        const int64_t a = ClampedAmount(amountField.text, state, p, StorageSettings::Current());
        // The command carries the two new balances, not the amount moved. Depositing 50 with 500
        // carried and 100 stored sends 450 and 150; withdrawing 50 sends 550 and 50. The sum stays
        // the same.
        if (state == State::goldToStorage)
            SendCommand<&Player::CmdStorageGoldTransfer>(frame, p.gold() - a, p.goldInStorage.get() + a);
        else
            SendCommand<&Player::CmdStorageGoldTransfer>(frame, p.gold() + a, p.goldInStorage.get() - a);
    }
    amountField.text = "0";
    amountField.visible = confirmButton.visible = false;
    depositButton.visible = true;
}

void StorageHelper::Refresh(const HudFrame& frame) {
    const Player& p = *frame.player();
    const StorageSettings& settings = StorageSettings::Current();
    // Set before the pages refresh, because the buy message's timer is compared with it.
    time_ = frame.now;
    // The reset must come before the page refreshes and the height below, which read the
    // visibility it sets.
    if (!wasOpen_) OnOpened(p, settings);
    wasOpen_ = true;
    RefreshBuyPage(frame, settings);
    RefreshStoragePage(frame, settings);
    // The start page alone is a row of two buttons; the window keeps its top edge either way.
    const float height = storagePage.visible || buyPage.visible ? kHeight : kStartHeight;
    panel.size.y = height;
    // Shrinking about the centre would move both edges, so the window shifts by half the
    // difference: at height 72 the offset is -129, and the top stays at -129 - 36 = -165, as with
    // 330 / 2.
    panel.position.y = (height - kHeight) / 2;
    // The buy page lies over the storage page while it is open.
    if (buyPage.visible) buyPage.MoveToFront();
    // Keeps the slots and buttons underneath from answering while the buy page is open.
    storagePage.interactable = !buyPage.visible;
}

void StorageHelper::RefreshBuyPage(const HudFrame& frame, const StorageSettings& settings) {
    const Player& p = *frame.player();
    buyGoldText.text = "Gold: " + GoldText(p.gold());
    priceText.text = "Price: " + GoldText(shownPrice_);
    okButton.onClick = [this, frame, &settings] {
        // Disabled until the message runs out, so repeated presses do not send a second purchase.
        okButton.interactable = false;
        const Player& player = *frame.player();
        if (shownPrice_ >= 0 && shownPrice_ < player.gold()) {
            buyMessage.text = "Success!";
            buyMessage.color = kSuccessColor;
            SendCommand<&Player::CmdStorageBuy>(frame, settings.AmountPurchasedSlots, static_cast<int32_t>(shownPrice_));
            inventory_.root().visible = true;
        } else {
            buyMessage.text = "Not enough Gold";
            buyMessage.color = kFailedColor;
        }
        // time_ is read when the button is pressed, so the message lasts its full time from the
        // latest refresh. At time 100 with a display time of 3, it goes at 103.
        messageUntil_ = time_ + settings.TimeForInfoText;
    };
    // The end of the message also closes the buy page, after a refusal as well as a success. A
    // negative value means no message is waiting.
    if (messageUntil_ >= 0 && time_ >= messageUntil_) {
        buyMessage.text.clear();
        okButton.interactable = true;
        buyPage.visible = false;
        messageUntil_ = -1;
    }
}

void StorageHelper::RefreshStoragePage(const HudFrame& frame, const StorageSettings& settings) {
    const Player& p = *frame.player();
    const int32_t maxSize = settings.MaxStorageSize();
    slotsText.text = "Slots: " + std::to_string(p.storageSize.get()) + "/" + std::to_string(maxSize);
    // The list is resized before the loop, so every index below has a widget.
    slots.SetCount(size_t(p.storage.Count()));
    for (int32_t i = 0; i < p.storage.Count(); ++i) {
        const ItemSlot& slot = p.storage[i];
        ui::Slot& view = slots.At(size_t(i));
        ShowItemSlot(view, slot);
        // Done after ShowItemSlot, so no label set there remains.
        if (!settings.useUpgradeAddon) view.labelText.clear();
        view.draggable = slot.amount > 0;
        // Cleared first: the widgets are reused, and a slot that has been emptied would otherwise
        // keep the old item's popup. The handler for a filled slot holds its own copy of the view.
        view.onClick = nullptr;
        if (slot.amount > 0)
            view.onClick = [this, look = ViewOfItemSlot(slot)] {
                popup_.Show(look.icon, look.tooltip, nullptr, nullptr);
                popup_.actionButton.text = "Close";
            };
    }
    expandButton.interactable = p.storageSize.get() < maxSize;
    // Expanding reuses the buy page, with the price of the step after the current size in place of
    // the first one.
    expandButton.onClick = [this, &settings, size = p.storageSize.get()] {
        shownPrice_ = settings.NextStepPrice(size);
        buyPage.visible = true;
    };
    storageGoldText.text = "Storage gold: " + GoldText(p.goldInStorage.get());
    const bool hasStorage = p.storageSize.get() > 0;
    depositButton.interactable = withdrawButton.interactable = hasStorage;
    // The field is rewritten to its clamped value on each refresh, so too large an amount drops to
    // the limit as it is typed. An empty field is left alone; otherwise it would turn into 0
    // before a new number could be typed.
    if (!amountField.text.empty())
        amountField.text = std::to_string(ClampedAmount(amountField.text, state, p, settings));
    confirmButton.onClick = [this, frame] { ConfirmAmount(frame); };
    // Return counts just while the amount is being asked for. ConfirmAmount hides the button, so
    // the next press does nothing until a gold mode is chosen again.
    if (confirmButton.visible && HotKeyConfirmAmount(frame)) ConfirmAmount(frame);
}

}  // namespace dm
