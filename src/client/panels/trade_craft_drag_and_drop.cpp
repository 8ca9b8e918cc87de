/*
 * Turns finished slot drags into trade commands or into edits of the local player's crafting
 * choice. Register binds each handler to the slot kinds it serves; trading drags end in a command
 * sent through the frame, while crafting drags write craftingIndices on the local player and send
 * nothing. A crafting slot holds an inventory index, not an item, so the inventory itself stays as
 * it is. Each crafting edit also sets craftingState back to None, so the outcome of the last run
 * no longer shows.
 */
#include "client/panels/trade_craft_drag_and_drop.h"

#include <algorithm>
#include <utility>

#include "world/item_lookup.h"

namespace dm {

namespace {

// Guards every use of a crafting slot number as an array index: with a size of 6, 0 to 5 pass. The
// size is cast so that the comparison stays signed and -1 is not taken for a huge number.
bool ValidCraftingSlot(const Player& p, int32_t index) {
    return index >= 0 && index < static_cast<int32_t>(p.craftingIndices.size());
}

}  // namespace

void TradeCraftDragAndDrop::Register(DragAndDropHandlers& handlers) const {
    using namespace slot_kinds;
    handlers.RegisterDrop(kInventory, kTrading, [this](const HudFrame& f, int32_t a, int32_t b) {
        OnDragAndDrop_InventorySlot_TradingSlot(f, a, b);
    });
    handlers.RegisterClear(kTrading, [this](const HudFrame& f, int32_t a) { OnDragAndClear_TradingSlot(f, a); });
    handlers.RegisterDrop(kInventory, kCraftingIngredient, [this](const HudFrame& f, int32_t a, int32_t b) {
        OnDragAndDrop_InventorySlot_CraftingIngredientSlot(f, a, b);
    });
    handlers.RegisterDrop(kCraftingIngredient, kCraftingIngredient, [this](const HudFrame& f, int32_t a, int32_t b) {
        OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot(f, a, b);
    });
    handlers.RegisterClear(kCraftingIngredient,
                           [this](const HudFrame& f, int32_t a) { OnDragAndClear_CraftingIngredientSlot(f, a); });
}

void TradeCraftDragAndDrop::OnDragAndDrop_InventorySlot_TradingSlot(const HudFrame& frame, int32_t from,
                                                                    int32_t to) const {
    const Player& p = *frame.player();
    if (!p.inventory.ValidIndex(from) || IsEmptySlot(p.inventory[from])) return;
    // An item without a definition in this client's content gives null, and then no offer is sent.
    const ScriptableItem* data = FindItemDefinition(p.inventory[from].item);
    if (data && data->tradable) SendCommand<&Player::CmdTradeOfferItem>(frame, from, to);
}

void TradeCraftDragAndDrop::OnDragAndClear_TradingSlot(const HudFrame& frame, int32_t index) const {
    SendCommand<&Player::CmdTradeOfferItemClear>(frame, index);
}

void TradeCraftDragAndDrop::OnDragAndDrop_InventorySlot_CraftingIngredientSlot(const HudFrame& frame, int32_t from,
                                                                               int32_t to) const {
    Player& p = *frame.player();
    // `from` is stored unchecked; UICrafting::Preview later resets an index that names no filled
    // slot to -1.
    if (p.craftingState == Player::CraftingState::InProgress || !ValidCraftingSlot(p, to)) return;
    // An inventory slot may stand in one crafting slot at a time: with 3 already in slot 0,
    // dropping 3 onto slot 1 changes nothing.
    if (std::find(p.craftingIndices.begin(), p.craftingIndices.end(), from) != p.craftingIndices.end()) return;
    p.craftingIndices[size_t(to)] = from;
    p.craftingState = Player::CraftingState::None;
}

void TradeCraftDragAndDrop::OnDragAndDrop_CraftingIngredientSlot_CraftingIngredientSlot(const HudFrame& frame,
                                                                                        int32_t from,
                                                                                        int32_t to) const {
    Player& p = *frame.player();
    if (p.craftingState == Player::CraftingState::InProgress || !ValidCraftingSlot(p, from) ||
        !ValidCraftingSlot(p, to))
        return;
    // Either side may be -1, so a swap with an empty slot is a move: {5, -1} becomes {-1, 5}.
    std::swap(p.craftingIndices[size_t(from)], p.craftingIndices[size_t(to)]);
    p.craftingState = Player::CraftingState::None;
}

void TradeCraftDragAndDrop::OnDragAndClear_CraftingIngredientSlot(const HudFrame& frame, int32_t index) const {
    Player& p = *frame.player();
    if (p.craftingState == Player::CraftingState::InProgress || !ValidCraftingSlot(p, index)) return;
    p.craftingIndices[size_t(index)] = -1;
    p.craftingState = Player::CraftingState::None;
}

}  // namespace dm
