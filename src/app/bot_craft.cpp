/*
 * Finds a recipe the bag can make and asks the server to craft it. Decide first counts and clears
 * a finished run, then lets a running one go on, and only then searches through FindIngredients.
 * The indices found are both stored on the player and sent with the command.
 */
#include "app/bot_craft.h"

#include <algorithm>

#include "world/entity_states.h"
#include "world/item_lookup.h"
#include "world/scriptable_recipe.h"

namespace dm::app {

namespace {
constexpr double kTryInterval = 5;
}

std::vector<int32_t> BotCrafter::FindIngredients(const Player& me) {
    std::vector<int32_t> none(ScriptableRecipe::kRecipeSize, -1);
    const auto* recipes = ScriptableRecipe::dict();
    if (!recipes) return none;
    for (const auto& recipe : recipes->All()) {
        // A recipe whose result would not fit into the bag is passed over before its ingredients
        // are looked for.
        if (!recipe->result.Get() || !me.InventoryCanAdd(Item(*recipe->result.Get()), 1)) continue;
        std::vector<int32_t> indices = none;
        size_t placed = 0;
        bool found = true;
        for (const ScriptableItemAndAmount& entry : recipe->ingredients) {
            if (!entry.item.IsSet() || entry.amount <= 0) continue;
            int32_t pick = -1;
            for (int32_t i = 0; i < me.inventory.Count() && pick == -1; ++i) {
                const ItemSlot& slot = me.inventory[i];
                // One slot must hold the whole amount: stacks of 3 and 2 do not cover an entry of
                // 5.
                if (IsEmptySlot(slot) || slot.item.hash != entry.item.Hash() || slot.amount < entry.amount) continue;
                // A slot serves one entry only, so a recipe naming the same item twice needs two
                // stacks of it.
                if (std::find(indices.begin(), indices.end(), i) == indices.end()) pick = i;
            }
            if (pick == -1) {
                found = false;
                break;
            }
            indices[placed++] = pick;
        }
        if (!found || placed == 0) continue;
        // The first recipe the slots make is what the server crafts: it must be this one.
        const auto slots = me.CraftingSlots(indices);
        if (slots && ScriptableRecipe::Find(*slots) == recipe.get()) return indices;
    }
    return none;
}

bool BotCrafter::Decide(Player& me, ClientReplication& net, double now) {
    if (me.craftingState == Player::CraftingState::Success || me.craftingState == Player::CraftingState::Failed) {
        ++crafts_;
        // Reset so that one result is counted once and not again at the next decision.
        me.craftingState = Player::CraftingState::None;
    }
    if (me.state() == states::kCrafting) return true;
    if (now < nextTry_ || me.state() != states::kIdle || me.health() <= 0) return false;
    // Set before the search, so a search that finds nothing also waits the full interval before
    // the bag is gone through again.
    nextTry_ = now + kTryInterval;
    std::vector<int32_t> indices = FindIngredients(me);
    if (std::all_of(indices.begin(), indices.end(), [](int32_t i) { return i == -1; })) return false;
    me.craftingIndices = indices;
    me.craftingState = Player::CraftingState::InProgress;
    SendCommand<&Player::CmdCraft>(&net, me, indices);
    return true;
}

}  // namespace dm::app
