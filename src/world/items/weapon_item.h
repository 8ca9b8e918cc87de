#pragma once
// Weapons: equipment whose category skills check, and which may need ammunition for projectile skills.
#include <string>

#include "world/items/equipment_item.h"

namespace dm {

class WeaponItem : public EquipmentItem {
public:
    static constexpr const char* kKindLabel = "weapon item";

    DefinitionRef<AmmoItem> requiredAmmo;  // none for weapons that shoot without ammunition

    void Read(FieldReader& reader) override;
    // Fills {REQUIREDAMMO} with the ammunition's name; without ammunition the token stays.
    std::string ToolTip() const override;
};

}  // namespace dm
