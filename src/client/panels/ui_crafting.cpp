/*
 * Shows the local player's crafting choice as item slots, previews the recipe it forms and starts
 * a run. Each refresh begins with Preview, which drops stale indices, and the code after it relies
 * on that when it reads the inventory by index. The button marks the run InProgress on the local
 * player before it sends CmdCraft; that state disables the button and freezes the crafting slots
 * until something sets another one.
 */
#include "client/panels/ui_crafting.h"

#include <algorithm>

#include "client/panels/item_slot_view.h"
#include "client/ui/drag_and_drop.h"
#include "world/item_lookup.h"
#include "world/scriptable_recipe.h"

namespace dm {

UICrafting::UICrafting(ui::Widget& parent)
    : HudPanel(parent.Add<ui::Panel>("Crafting", "Crafting"), Shown::WhenOpened, ui::KeyCode::C),
      panel(Root<ui::Panel>()),
      ingredients(panel.Add<ui::SlotList>("CraftingSlots", slot_kinds::kCraftingIngredient, Vector2{40, 40}, 3, 4)),
      result(panel.Add<ui::Slot>("Result")),
      progress(panel.Add<ui::Bar>("Progress")),
      resultText(panel.Add<ui::Text>("ResultText")),
      craftButton(panel.Add<ui::Button>("Craft", "Craft")) {
    panel.SetAnchor(ui::Anchor::Left);
    panel.position = {8, 0};
    panel.size = {240, 200};
    ingredients.SetAnchor(ui::Anchor::TopLeft);
    ingredients.position = {8, 8};
    ingredients.SetCount(ScriptableRecipe::kRecipeSize);
    result.SetAnchor(ui::Anchor::TopRight);
    result.position = {-20, 26};
    result.size = {48, 48};
    result.draggable = false;
    result.droppable = false;
    progress.SetAnchor(ui::Anchor::TopLeft);
    progress.position = {8, 104};
    progress.size = {224, 14};
    progress.fillColor = Color::Hex(0x27AE60FF);
    resultText.SetAnchor(ui::Anchor::TopLeft);
    resultText.position = {8, 124};
    resultText.size = {224, 20};
    resultText.align = ui::TextAlign::Center;
    craftButton.SetAnchor(ui::Anchor::Bottom);
    craftButton.position = {0, -10};
    craftButton.size = {120, 28};
    panel.visible = false;
}

const ScriptableRecipe* UICrafting::Preview(Player& p) {
    // Writes to the player's own choice: if slot 7 was picked and has since been emptied, its
    // entry becomes -1. This must come before the indices are turned into slots.
    for (int32_t& index : p.craftingIndices)
        if (index != -1 && (!p.inventory.ValidIndex(index) || IsEmptySlot(p.inventory[index]))) index = -1;
    const auto slots = p.CraftingSlots(p.craftingIndices);
    if (!slots || slots->empty()) return nullptr;
    const ScriptableRecipe* recipe = ScriptableRecipe::Find(*slots);
    // A recipe whose result item cannot be resolved counts as none, so callers may dereference the
    // result of a recipe returned here.
    return recipe && recipe->result.Get() ? recipe : nullptr;
}

bool UICrafting::CanCraftNow(const Player& p, const ScriptableRecipe* recipe) {
    // The null test must stay first, as the last condition dereferences the recipe. The InProgress
    // test covers the time between the click and the player's state becoming crafting, when a
    // second click would otherwise send again.
    return recipe && p.state() != states::kCrafting && p.craftingState != Player::CraftingState::InProgress &&
           p.InventoryCanAdd(Item(*recipe->result.Get()), 1);
}

void UICrafting::Refresh(const HudFrame& frame) {
    Player& p = *frame.player();
    const ScriptableRecipe* recipe = Preview(p);
    for (int32_t i = 0; i < ScriptableRecipe::kRecipeSize; ++i) {
        const int32_t index = p.craftingIndices[size_t(i)];
        ui::Slot& view = ingredients.At(size_t(i));
        // After Preview an index is either -1 or names a filled slot, so no range check is needed
        // here.
        ShowItemSlot(view, index != -1 ? p.inventory[index] : ItemSlot());
        view.draggable = index != -1;
    }

    result.visible = recipe != nullptr;
    progress.visible = recipe != nullptr && p.state() == states::kCrafting;
    if (recipe) {
        ShowItemSlot(result, ItemSlot(Item(*recipe->result.Get()), 1));
        const double time = recipe->craftingTime;
        // The start is the end time minus the duration: with 4 seconds ending at 100, a frame at
        // 97 gives (97 - 96) / 4 = 0.25. The clamp holds the bar within 0 and 1 when the clock
        // lies outside the run, and a recipe without a duration shows a full bar instead of
        // dividing by zero.
        progress.value =
            time > 0 ? float(std::clamp((frame.now - (p.craftingTimeEnd.get() - time)) / time, 0.0, 1.0)) : 1.0f;
    }

    // Cleared first, so None and InProgress show no text.
    resultText.text.clear();
    if (p.craftingState == Player::CraftingState::Success) {
        resultText.text = "Success!";
        resultText.color = Color::Hex(0x2ECC71FF);
    } else if (p.craftingState == Player::CraftingState::Failed) {
        resultText.text = "Failed";
        resultText.color = Color::Hex(0xE74C3CFF);
    }

    craftButton.interactable = CanCraftNow(p, recipe);
    craftButton.onClick = [frame] {
        // The player is fetched at the click, so the indices sent are those chosen by then, not
        // those of the last refresh.
        Player& player = *frame.player();
        player.craftingState = Player::CraftingState::InProgress;
        SendCommand<&Player::CmdCraft>(frame, player.craftingIndices);
    };
}

}  // namespace dm
