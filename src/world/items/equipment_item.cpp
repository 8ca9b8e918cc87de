/*
 * Puts items on from the inventory and says which slots take them. CanEquip alone holds the
 * fitting rule: FindEquipableSlotFor runs it over the slots, and both CanUse and Use go through
 * that search. No slot is remembered between the two calls, so Use searches afresh.
 */
#include "world/items/equipment_item.h"

#include "content/field_reader.h"
#include "content/text_format.h"
#include "world/items/tooltip_numbers.h"
#include "world/player/player.h"

namespace dm {

void EquipmentItem::Read(FieldReader& r) {
    UsableItem::Read(r);
    r.Read("CanEnchant", CanEnchant);
    r.Read("Runes", Runes);
    r.Read("category", category);
    r.Read("healthBonus", healthBonus);
    r.Read("manaBonus", manaBonus);
    r.Read("damageBonus", damageBonus);
    r.Read("defenseBonus", defenseBonus);
    r.Read("blockChanceBonus", blockChanceBonus);
    r.Read("criticalChanceBonus", criticalChanceBonus);
    r.Read("modelTemplate", modelTemplate);
}

std::optional<ScriptableItem::EquipmentBonuses> EquipmentItem::Equipment() const {
    // Filled by position: the order must follow the fields of EquipmentBonuses, as two integer
    // bonuses that traded places would still compile.
    return EquipmentBonuses{damageBonus, defenseBonus, healthBonus, manaBonus, blockChanceBonus, criticalChanceBonus};
}

std::string EquipmentItem::ToolTip() const {
    std::string tip = UsableItem::ToolTip();
    ReplaceAll(tip, "{CATEGORY}", category);
    ReplaceAll(tip, "{HEALTHBONUS}", std::to_string(healthBonus));
    ReplaceAll(tip, "{MANABONUS}", std::to_string(manaBonus));
    ReplaceAll(tip, "{BLOCKCHANCEBONUS}", RoundedPercent(blockChanceBonus));
    ReplaceAll(tip, "{CRITICALCHANCEBONUS}", RoundedPercent(criticalChanceBonus));
    return tip;
}

bool EquipmentItem::CanEquip(const Player& player, int32_t inventoryIndex, int32_t equipmentIndex) const {
    // The bound is equipmentInfo, while the search walks the equipment list: a slot without an
    // info entry takes nothing.
    if (equipmentIndex < 0 || static_cast<size_t>(equipmentIndex) >= player.equipmentInfo.size()) return false;
    const std::string& required = player.equipmentInfo[static_cast<size_t>(equipmentIndex)].requiredCategory;
    // The empty requirement needs its own test because every string starts with the empty one. The
    // prefix works one way: a slot asking for "WeaponBow" refuses a plain "Weapon".
    return UsableItem::CanUse(player, inventoryIndex) && !required.empty() && category.starts_with(required);
}

int32_t EquipmentItem::FindEquipableSlotFor(const Player& player, int32_t inventoryIndex) const {
    for (int32_t i = 0; i < player.equipment.Count(); ++i)
        if (CanEquip(player, inventoryIndex, i)) return i;
    return -1;
}

bool EquipmentItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    return FindEquipableSlotFor(player, inventoryIndex) != -1;
}

void EquipmentItem::Use(Player& player, int32_t inventoryIndex) const {
    // The swap comes before the cooldown: CanEquip asks for a finished cooldown, so an item with a
    // cooldown buff would otherwise shut itself out of every slot the moment it is used.
    int32_t slot = FindEquipableSlotFor(player, inventoryIndex);
    // Afterwards the inventory slot holds what was worn before; the base Use ignores the index, so
    // the cooldown is still this item's.
    if (slot != -1) player.SwapInventoryEquip(inventoryIndex, slot);
    UsableItem::Use(player, inventoryIndex);
}

}  // namespace dm
