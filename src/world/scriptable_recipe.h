#pragma once
// A crafting recipe: up to six ingredient stacks that make one unit of a result item, in a time and with
// a chance. Recipes are content ("kind": "ScriptableRecipe"), tried in load order; the first whose
// ingredients match the placed slots is the one crafted.
#include <vector>

#include "content/content.h"
#include "content/definition.h"
#include "content/item_records.h"
#include "content/scriptable_item.h"
#include "world/equipment_info.h"

namespace dm {

class FieldReader;

class ScriptableRecipe : public Definition {
public:
    using Family = ScriptableRecipe;
    static constexpr const char* kFamilyName = "ScriptableRecipe";
    static constexpr const char* kDuplicateExample = "HealthPotionRecipe";
    static constexpr const char* kKindLabel = "recipe";
    // Ingredient entries of every recipe, crafting slots of the window and indices of the command.
    static constexpr int kRecipeSize = 6;
    static const Registry<ScriptableRecipe>* dict();

    // Exactly kRecipeSize entries (padded when read); an entry without an item or with an amount of 0 or
    // less is not used.
    std::vector<ScriptableItemAndAmount> ingredients = std::vector<ScriptableItemAndAmount>(kRecipeSize, {{}, 0});
    DefinitionRef<ScriptableItem> result;
    float craftingTime = 1;  // seconds in "CRAFTING"
    float probability = 1;   // chance of success, 0 ... 1

    void Read(FieldReader& reader);

    // Whether the slots are exactly this recipe's ingredient set: every used entry takes the first
    // remaining slot of its item holding at least its amount, and no slot is left over.
    bool CanCraftWith(const std::vector<ItemSlot>& items) const;
    // The first recipe in load order that the slots make; nullptr when none does or the registry is not
    // available.
    static const ScriptableRecipe* Find(const std::vector<ItemSlot>& items);

private:
    static bool Used(const ScriptableItemAndAmount& entry) { return entry.item.IsSet() && entry.amount > 0; }
};

// Registers the recipe family and its kind. Call once at start-up.
void RegisterRecipeKinds();

}  // namespace dm
