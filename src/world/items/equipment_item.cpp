#include "world/items/equipment_item.h"

#include "content/field_reader.h"
#include "content/text_format.h"
#include "world/items/tooltip_numbers.h"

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

}  // namespace dm
