/*
 * Finds the worn weapon by resolving equipment slots to item definitions. GetEquippedWeaponIndex
 * does the search; the weapon and category look-ups build on its result, while the look-up by name
 * goes to the entity itself.
 */
#include "world/items/equipment_lookups.h"

#include "world/entity.h"
#include "world/items/weapon_item.h"

namespace dm {
namespace {
const ScriptableItem* DefinitionOf(const ItemSlot& slot) {
    // Tested before the hash is used, since an emptied slot may still carry its former item.
    if (slot.amount <= 0) return nullptr;
    const auto* registry = ScriptableItem::dict();
    return registry ? registry->Find(slot.item.hash) : nullptr;
}
}  // namespace

int32_t GetEquippedWeaponIndex(const Entity& entity) {
    // A null definition fails the cast just as a non-weapon does, so empty and unknown slots are
    // passed over.
    for (int32_t i = 0; i < entity.equipment.Count(); ++i)
        if (dynamic_cast<const WeaponItem*>(DefinitionOf(entity.equipment[i]))) return i;
    return -1;
}

const WeaponItem* GetEquippedWeapon(const Entity& entity) {
    int32_t index = GetEquippedWeaponIndex(entity);
    // The index search has already proved the type with its dynamic_cast, so a static_cast is
    // enough here.
    return index == -1 ? nullptr : static_cast<const WeaponItem*>(DefinitionOf(entity.equipment[index]));
}

std::string GetEquippedWeaponCategory(const Entity& entity) {
    const WeaponItem* weapon = GetEquippedWeapon(entity);
    return weapon ? weapon->category : std::string();
}

int32_t GetEquipmentIndexByName(const Entity& entity, const std::string& itemName) {
    return entity.GetEquipmentIndexByName(itemName);
}

}  // namespace dm
