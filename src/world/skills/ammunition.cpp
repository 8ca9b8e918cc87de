/*
 * Both functions start from the equipped weapon and look its ammunition up by name; consuming
 * repeats the lookup and tolerates a miss instead of relying on an earlier check.
 */
#include "world/skills/ammunition.h"

#include "world/entity.h"
#include "world/items/equipment_lookups.h"
#include "world/items/weapon_item.h"

namespace dm {

bool HasAmmunition(const Entity& caster) {
    const WeaponItem* weapon = GetEquippedWeapon(caster);
    if (!weapon) return false;
    return !weapon->requiredAmmo.IsSet() || GetEquipmentIndexByName(caster, weapon->requiredAmmo.Name()) != -1;
}

void ConsumeAmmunition(Entity& caster) {
    const WeaponItem* weapon = GetEquippedWeapon(caster);
    if (!weapon || !weapon->requiredAmmo.IsSet()) return;
    int32_t index = GetEquipmentIndexByName(caster, weapon->requiredAmmo.Name());
    if (index == -1) return;
    // A copy, so the decrease reaches the equipment only through Set.
    ItemSlot slot = caster.equipment[index];
    slot.DecreaseAmount(1);
    caster.equipment.Set(index, slot);
}

}  // namespace dm
