#pragma once
// What a character's equipment slots are: the category each accepts, where its item shows on the model
// and what a new character wears there. The character templates author the list; Player keeps it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/scriptable_item.h"

namespace dm {

// An item definition and a number of units, as content names them (default items, recipe parts, ...).
struct ScriptableItemAndAmount {
    DefinitionRef<ScriptableItem> item;
    int32_t amount = 1;
};

struct EquipmentInfo {
    // An equipment item fits when its category starts with this text; an empty text accepts nothing, so
    // a slot can exist for show without ever taking an item.
    std::string requiredCategory;
    // The attachment point on the character model that shows the worn item; empty: not shown.
    std::string location;
    // Put into the slot for a new character; none leaves it empty.
    std::optional<ScriptableItemAndAmount> defaultItem;
};

// The slots of a character whose template names none: weapon, head, chest, legs, shield, shoulders,
// hands, feet, in that order.
inline std::vector<EquipmentInfo> DefaultEquipmentInfo() {
    std::vector<EquipmentInfo> slots;
    for (const char* category : {"Weapon", "Head", "Chest", "Legs", "Shield", "Shoulders", "Hands", "Feet"})
        slots.push_back({category, "", std::nullopt});
    return slots;
}

}  // namespace dm
