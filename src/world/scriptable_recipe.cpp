/*
 * Reads crafting recipes from content and matches placed item slots against them. Read leaves the
 * ingredient list at a fixed length, so the matcher has to pass over unused entries. Find asks
 * CanCraftWith of one recipe after another and returns a pointer into the registry, not a copy.
 */
#include "world/scriptable_recipe.h"

#include <algorithm>

#include "content/field_reader.h"

namespace dm {

const Registry<ScriptableRecipe>* ScriptableRecipe::dict() { return CurrentContent().Get<ScriptableRecipe>(); }

void ScriptableRecipe::Read(FieldReader& r) {
    std::vector<ScriptableItemAndAmount> read;
    r.ReadList<ScriptableItemAndAmount>("ingredients", read, [](FieldReader& entry, ScriptableItemAndAmount& out) {
        entry.Read("item", out.item);
        entry.Read("amount", out.amount);
    });
    // Tested before the resize below, which would otherwise drop a seventh entry silently.
    if (read.size() > static_cast<size_t>(kRecipeSize))
        r.Fail("ingredients", "a recipe has at most " + std::to_string(kRecipeSize) + " ingredients");
    read.resize(kRecipeSize, ScriptableItemAndAmount{{}, 0});
    ingredients = std::move(read);
    r.Read("result", result);
    r.Read("craftingTime", craftingTime);
    if (craftingTime < 0) r.Fail("craftingTime", "must be 0 or more");
    r.Read("probability", probability);
    if (probability < 0 || probability > 1) r.Fail("probability", "must be between 0 and 1");
}

bool ScriptableRecipe::CanCraftWith(const std::vector<ItemSlot>& items) const {
    bool anyUsed = false;
    // A working copy from which each match is struck off, so two entries of the same item need two
    // separate slots.
    std::vector<ItemSlot> left = items;
    for (const ScriptableItemAndAmount& entry : ingredients) {
        if (!Used(entry)) continue;
        anyUsed = true;
        const int32_t hash = entry.item.Hash();
        auto it = std::find_if(left.begin(), left.end(), [&](const ItemSlot& slot) {
            return slot.item.hash == hash && slot.amount >= entry.amount;
        });
        if (it == left.end()) return false;
        left.erase(it);
    }
    // A slot with amount 0 satisfies no entry, so it stays left over and fails the match. Without
    // anyUsed, a recipe with no used entries would match an empty list.
    return anyUsed && left.empty();
}

const ScriptableRecipe* ScriptableRecipe::Find(const std::vector<ItemSlot>& items) {
    const Registry<ScriptableRecipe>* recipes = dict();
    if (!recipes) return nullptr;
    for (const auto& recipe : recipes->All())
        if (recipe->CanCraftWith(items)) return recipe.get();
    return nullptr;
}

void RegisterRecipeKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ScriptableRecipe>();
    kinds.Add<ScriptableRecipe, ScriptableRecipe>("ScriptableRecipe");
}

}  // namespace dm
