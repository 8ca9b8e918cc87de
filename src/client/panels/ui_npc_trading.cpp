/*
 * Runs a shop window whose two halves share nothing but the reach check and the amount helpers.
 * Clicks on sale items set buyIndex and drops set sellIndex; Refresh then validates each index,
 * normalises the typed amount, and rebuilds texts and button handlers. Each handler carries the
 * index and amount of the refresh that made it, so what is sent matches what was displayed.
 * Refresh must do the reach check before RefreshBuy, which dereferences the NPC without testing
 * it.
 */
#include "client/panels/ui_npc_trading.h"

#include <charconv>
#include <vector>

#include "client/panels/item_slot_view.h"
#include "client/panels/panel_text.h"
#include "client/panels/ui_npc_dialogue.h"
#include "engine/core/rounding.h"
#include "world/item_lookup.h"
#include "world/npc/npc.h"

namespace dm {

namespace {
constexpr float kWidth = 320;

ui::Text& Label(ui::Widget& parent, const char* name, Vector2 at, Vector2 size) {
    auto& text = parent.Add<ui::Text>(name);
    text.SetAnchor(ui::Anchor::TopLeft);
    text.position = at;
    text.size = size;
    return text;
}
ui::InputField& AmountField(ui::Widget& parent, const char* name, Vector2 at) {
    auto& field = parent.Add<ui::InputField>(name);
    field.SetAnchor(ui::Anchor::TopLeft);
    field.position = at;
    field.size = {60, 26};
    field.text = "1";
    field.characterLimit = 9;
    return field;
}
ui::Button& ActionButton(ui::Widget& parent, const char* name, const char* text, Vector2 at) {
    auto& button = parent.Add<ui::Button>(name, text);
    button.SetAnchor(ui::Anchor::TopLeft);
    button.position = at;
    button.size = {80, 26};
    return button;
}
// The clamped amount written back into the field; an emptied field stays empty while the player types
// (it counts as 1), so that a digit can replace the one there.
void WriteBack(ui::InputField& field, int32_t most) {
    // With a limit of 20, "35" is rewritten as "20" and "abc" as "1".
    if (!field.text.empty()) field.text = std::to_string(UINpcTrading::ClampedAmount(field.text, most));
}
}  // namespace

// The members are initialised in declaration order, so panel is bound before the widgets that are
// added to it.
UINpcTrading::UINpcTrading(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("NpcTrading", "Trading"), Shown::WhenOpened),
      panel(Root<ui::Panel>()),
      saleItems(panel.Add<ui::SlotList>("SaleItems", "NpcSaleSlot", Vector2{40, 40}, 7, 4)),
      buyName(Label(panel, "BuyName", {8, 140}, {300, 20})),
      buyAmount(AmountField(panel, "BuyAmount", {8, 164})),
      buyCost(Label(panel, "BuyCost", {76, 168}, {140, 20})),
      buyButton(ActionButton(panel, "Buy", "Buy", {228, 164})),
      sellSlot(panel.Add<ui::Slot>("0")),
      sellAmount(AmountField(panel, "SellAmount", {56, 212})),
      sellGain(Label(panel, "SellGain", {124, 216}, {100, 20})),
      sellButton(ActionButton(panel, "Sell", "Sell", {228, 212})) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {20, 0};
    panel.size = {kWidth, 280};
    saleItems.SetAnchor(ui::Anchor::TopLeft);
    saleItems.position = {8, 8};
    sellSlot.slotKind = slot_kinds::kNpcSell;
    sellSlot.SetAnchor(ui::Anchor::TopLeft);
    sellSlot.position = {8, 204};
    sellSlot.size = {40, 40};
    sellSlot.draggable = false;
    sellSlot.tooltip = "Drop an item here to sell it";
    buyCost.color = sellGain.color = Color::Hex(0xF1C40FFF);
    panel.visible = false;
}

// The whole text must parse: "12a" stops early and counts as 0, and so does a number too large for
// int64_t, which from_chars reports as an error. Both end up as 1, not as the upper limit. A
// negative number parses but is raised to 1 as well.
int32_t UINpcTrading::ClampedAmount(const std::string& text, int32_t most) {
    int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) value = 0;
    // The upper limit is applied first and the floor of 1 last, so a `most` of 0 still gives 1.
    // After both steps the value fits int32_t.
    if (value > most) value = most;
    return value < 1 ? 1 : static_cast<int32_t>(value);
}

void UINpcTrading::Register(DragAndDropHandlers& handlers) {
    // Any inventory slot is accepted here; RefreshSell decides whether its item can be sold. The
    // amount restarts at 1 so that a number typed for the previous item does not carry over.
    handlers.RegisterDrop(slot_kinds::kInventory, slot_kinds::kNpcSell, [this](const HudFrame&, int32_t from, int32_t) {
        sellIndex = from;
        sellAmount.text = "1";
    });
    handlers.RegisterClear(slot_kinds::kNpcSell, [this](const HudFrame&, int32_t) { sellIndex = -1; });
}

void UINpcTrading::Refresh(const HudFrame& frame) {
    if (!UINpcDialogue::NpcTargetInReach(*frame.player())) {
        panel.Hide();
        return;
    }
    RefreshBuy(frame);
    RefreshSell(frame);
}

void UINpcTrading::RefreshBuy(const HudFrame& frame) {
    const Player& p = *frame.player();
    const Npc& npc = *UINpcDialogue::NpcTargetInReach(p);
    // The list is resized before the loop, which reaches into it by index.
    saleItems.SetCount(npc.saleItems.size());
    for (size_t i = 0; i < npc.saleItems.size(); ++i) {
        ui::Slot& view = saleItems.At(i);
        const ScriptableItem* data = npc.saleItems[i].Get();
        // A sale entry whose definition does not resolve is shown as an empty slot. It keeps its
        // position, because the position is the index sent to the server.
        ShowItemSlot(view, data ? ItemSlot(Item(*data), 1) : ItemSlot());
        view.draggable = view.droppable = false;
        const int32_t index = static_cast<int32_t>(i);
        // The handler captures a copy of the index, since the loop variable is gone by the time of
        // a click.
        view.onClick = [this, index] {
            buyIndex = index;
            buyAmount.text = "1";
        };
    }
    // The targeted NPC can change between refreshes; with 5 entries now, an old choice of 7 is
    // dropped.
    if (buyIndex >= static_cast<int32_t>(npc.saleItems.size())) buyIndex = -1;
    const ScriptableItem* chosen = buyIndex >= 0 ? npc.saleItems[size_t(buyIndex)].Get() : nullptr;
    // Disabled first, so the early return below leaves no usable button.
    buyButton.interactable = false;
    if (!chosen) {
        buyName.text = "Click an item to buy it";
        buyCost.text.clear();
        return;
    }
    // The field is corrected before it is read, so the cost and the visible amount agree. For a
    // maxStack of 20 and a price of 5, typing "35" shows "20" and a cost of 100.
    WriteBack(buyAmount, chosen->maxStack);
    const int32_t amount = ClampedAmount(buyAmount.text, chosen->maxStack);
    const int64_t cost = SaturatingMul(chosen->buyPrice, amount);
    buyName.text = chosen->Name();
    buyCost.text = "Cost: " + GroupedDigits(cost);
    buyButton.interactable = p.gold() >= cost && p.InventoryCanAdd(Item(*chosen), amount);
    // Amount and holes are fixed here too; text typed later counts from the next refresh on.
    buyButton.onClick = [this, frame, index = buyIndex, amount, holes = npc.AmountofSlotsForEnchantmentInItemsSold] {
        SendCommand<&Player::CmdNpcBuyItem>(frame, index, amount, holes);
        buyIndex = -1;
        buyAmount.text = "1";
    };
}

void UINpcTrading::RefreshSell(const HudFrame& frame) {
    const Player& p = *frame.player();
    // Selling or moving the item can empty the chosen slot, which ends the selection here.
    if (!p.inventory.ValidIndex(sellIndex) || p.inventory[sellIndex].amount <= 0) sellIndex = -1;
    sellButton.interactable = false;
    if (sellIndex < 0) {
        sellSlot.ClearContents();
        sellSlot.tooltip = "Drop an item here to sell it";
        sellGain.text.clear();
        return;
    }
    const ItemSlot& slot = p.inventory[sellIndex];
    ShowItemSlot(sellSlot, slot);
    // The limit is what the slot holds now, so a typed 10 shrinks to 4 if only 4 units remain.
    WriteBack(sellAmount, slot.amount);
    const int32_t amount = ClampedAmount(sellAmount.text, slot.amount);
    const ScriptableItem* data = FindItemDefinition(slot.item);
    // An item that cannot be sold stays in the slot with the button off, so the player sees why.
    // Testing data first also protects the sellPrice read in the next statement.
    const bool sellable = data && data->sellable;
    sellGain.text = sellable ? "Gain: " + GroupedDigits(SaturatingMul(data->sellPrice, amount)) : "Not for sale";
    sellButton.interactable = sellable;
    sellButton.onClick = [this, frame, index = sellIndex, amount] {
        SendCommand<&Player::CmdNpcSellItem>(frame, index, amount);
        sellIndex = -1;
        sellAmount.text = "1";
    };
}

}  // namespace dm
