#pragma once
// Potions: one unit is drunk per use, restoring (or, for negative values, draining) the drinker's health,
// mana and experience and the health of its pet.
#include <cstdint>
#include <string>

#include "world/items/usable_item.h"

namespace dm {

class PotionItem : public UsableItem {
public:
    static constexpr const char* kKindLabel = "potion item";

    int32_t usageHealth = 0;
    int32_t usageMana = 0;
    int32_t usageExperience = 0;
    int32_t usagePetHealth = 0;

    void Read(FieldReader& reader) override;
    // Fills {USAGEHEALTH}, {USAGEMANA}, {USAGEEXPERIENCE}, {USAGEPETHEALTH}.
    std::string ToolTip() const override;
    // In this order: the cooldown, health, mana, experience (which may level up), the living active pet's
    // health, then one unit less in the slot.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

}  // namespace dm
