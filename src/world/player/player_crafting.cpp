// Crafting: the command that starts a run from the six crafting slots, its completion when the
// "CRAFTING" time is over, and the owner's calls that say how it went. The recipes are content
// (world/scriptable_recipe.h).
#include <map>

#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"
#include "world/scriptable_recipe.h"

namespace dm {

std::optional<std::vector<ItemSlot>> Player::CraftingSlots(const std::vector<int32_t>& indices) const {
    std::vector<ItemSlot> slots;
    std::vector<int32_t> used;
    for (int32_t index : indices) {
        if (!inventory.ValidIndex(index) || IsEmptySlot(inventory[index])) continue;
        if (std::find(used.begin(), used.end(), index) != used.end()) return std::nullopt;
        used.push_back(index);
        slots.push_back(inventory[index]);
    }
    return slots;
}

namespace {

// The recipe the slots at `indices` make now, with a result that fits; nullptr otherwise.
const ScriptableRecipe* CraftableRecipe(const Player& player, const std::vector<int32_t>& indices) {
    const auto slots = player.CraftingSlots(indices);
    if (!slots || slots->empty()) return nullptr;
    const ScriptableRecipe* recipe = ScriptableRecipe::Find(*slots);
    if (!recipe || !recipe->result.Get()) return nullptr;
    if (!player.InventoryCanAdd(Item(*recipe->result.Get()), 1)) return nullptr;
    return recipe;
}

}  // namespace

void Player::CmdCraft(const std::vector<int32_t>& indices) {
    if (!IsServer() || health() <= 0) return;
    if ((state() != kIdle && state() != kMoving) || indices.size() != static_cast<size_t>(kRecipeSize)) return;
    const ScriptableRecipe* recipe = CraftableRecipe(*this, indices);
    if (!recipe) return;
    craftingIndices = indices;
    craftingRequested = true;
    craftingTimeEnd = Now() + recipe->craftingTime;
}

void Player::Craft() {
    if (!IsServer() || state() != kCrafting) return;
    const ScriptableRecipe* recipe = CraftableRecipe(*this, craftingIndices);
    if (!recipe) return;
    // Units come from the matching stacks in bag order. Every ingredient must be there in full first:
    // a stack that matched by definition but is another record (a summoned pet's) is not taken, and a
    // run must never take half of its ingredients.
    std::map<int32_t, int64_t> needed;
    for (const ScriptableItemAndAmount& entry : recipe->ingredients)
        if (entry.item.Get() && entry.amount > 0) needed[entry.item.Hash()] += entry.amount;
    for (const auto& [hash, amount] : needed)
        if (InventoryCount(Item(*ScriptableItem::dict()->Find(hash))) < amount) return;
    for (const ScriptableItemAndAmount& entry : recipe->ingredients)
        if (entry.item.Get() && entry.amount > 0) InventoryRemove(Item(*entry.item.Get()), entry.amount);

    if (world().random().Value() < recipe->probability) {
        InventoryAdd(Item(*recipe->result.Get()), 1, 0, 0, std::vector<int32_t>(7, 0));
        TargetCraftingSuccess();
    } else {
        TargetCraftingFailed();
    }
    std::fill(craftingIndices.begin(), craftingIndices.end(), -1);
}

void Player::TargetCraftingSuccess() {
    world().TargetCall<&Player::TargetCraftingSuccess>(*this, [this] { craftingState = CraftingState::Success; });
}

void Player::TargetCraftingFailed() {
    world().TargetCall<&Player::TargetCraftingFailed>(*this, [this] { craftingState = CraftingState::Failed; });
}

}  // namespace dm
