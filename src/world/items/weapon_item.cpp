/*
 * Adds an ammunition reference to equipment; loading and tooltip both run the equipment step
 * first, then handle that one field.
 */
#include "world/items/weapon_item.h"

#include "content/field_reader.h"
#include "content/text_format.h"

namespace dm {

void WeaponItem::Read(FieldReader& r) {
    EquipmentItem::Read(r);
    r.Read("requiredAmmo", requiredAmmo);
}

std::string WeaponItem::ToolTip() const {
    std::string tip = EquipmentItem::ToolTip();
    if (requiredAmmo.IsSet()) ReplaceAll(tip, "{REQUIREDAMMO}", requiredAmmo.Name());
    return tip;
}

}  // namespace dm
