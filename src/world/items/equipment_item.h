#pragma once
// Equipment: items worn in equipment slots. Their bonuses add to the wearer's combat values, their
// category decides which slots take them and is what skills compare with their required weapon category.
// Using one from the inventory puts it on, into the lowest slot that takes it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "world/items/usable_item.h"

namespace dm {

class EquipmentItem : public UsableItem {
public:
    static constexpr const char* kKindLabel = "equipment item";

    bool CanEnchant = false;
    std::vector<DefinitionRef<ScriptableItem>> Runes;  // read by item upgrading
    std::string category;                              // "Weapon", "WeaponBow", "Armor", ...
    int32_t healthBonus = 0;
    int32_t manaBonus = 0;
    int32_t damageBonus = 0;
    int32_t defenseBonus = 0;
    float blockChanceBonus = 0;     // fraction: 0.05 is 5 %
    float criticalChanceBonus = 0;  // fraction
    std::string modelTemplate;      // shown on the character; empty for none

    void Read(FieldReader& reader) override;
    // Fills {CATEGORY}, {HEALTHBONUS}, {MANABONUS}, {BLOCKCHANCEBONUS}, {CRITICALCHANCEBONUS}. Damage and
    // defense are left to the slot tooltip, which adds the upgrade bonus.
    std::string ToolTip() const override;
    std::optional<EquipmentBonuses> Equipment() const override;
    std::optional<std::string> EquipmentCategory() const override { return category; }
    std::string ModelTemplate() const override { return modelTemplate; }
    std::optional<UpgradeTarget> Upgradable() const override { return UpgradeTarget{CanEnchant, &Runes, minLevel}; }

    // The usable-item check holds, and the slot's required category is set and begins the item's
    // category ("Weapon" takes "WeaponBow"). False for an index outside the player's slots.
    bool CanEquip(const Player& player, int32_t inventoryIndex, int32_t equipmentIndex) const override;
    // The lowest equipment index CanEquip accepts, or -1.
    int32_t FindEquipableSlotFor(const Player& player, int32_t inventoryIndex) const;
    // Some slot takes it.
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // Swaps the inventory slot with the lowest fitting equipment slot (what was worn there comes back
    // into the inventory slot), then starts the cooldown.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

// Arrows, bolts and the like, worn in an equipment slot and used up by the projectile skills of the
// weapons that need them.
class AmmoItem : public EquipmentItem {
public:
    static constexpr const char* kKindLabel = "ammo item";
};

}  // namespace dm
