#pragma once
// UICrafting: the crafting window (toggled with C). Six ingredient slots take inventory slots dropped on
// them (CraftingIngredientSlot); the first recipe they make shows as the result with a progress bar while
// the player is "CRAFTING"; the button starts the run, and the text under it tells how the last one went.
#include "client/ui/hud_panel.h"
#include "engine/ui/ui.h"

namespace dm {

class ScriptableRecipe;

class UICrafting : public HudPanel {
public:
    explicit UICrafting(ui::Widget& parent);

    // The recipe the local player's crafting slots make now, or nullptr. Slots whose index no longer
    // names a filled inventory slot are emptied first.
    static const ScriptableRecipe* Preview(Player& player);
    // Whether the button may start a run now.
    static bool CanCraftNow(const Player& player, const ScriptableRecipe* recipe);

    ui::Panel& panel;
    ui::SlotList& ingredients;
    ui::Slot& result;
    ui::Bar& progress;
    ui::Text& resultText;
    ui::Button& craftButton;

private:
    void Refresh(const HudFrame& frame) override;
};

}  // namespace dm
