#include "world/items/potion_item.h"

#include <algorithm>
#include <limits>

#include "content/field_reader.h"
#include "content/text_format.h"
#include "engine/core/rounding.h"
#include "world/player/player.h"

namespace dm {

namespace {
// A vital plus a usage value, taken in 64 bits and brought back into range: the setters clamp to the
// vital's own range, but the sum must not wrap before they see it.
int32_t Sum(int32_t vital, int32_t usage) {
    int64_t sum = int64_t{vital} + usage;
    return static_cast<int32_t>(
        std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

void PotionItem::Read(FieldReader& r) {
    UsableItem::Read(r);
    r.Read("usageHealth", usageHealth);
    r.Read("usageMana", usageMana);
    r.Read("usageExperience", usageExperience);
    r.Read("usagePetHealth", usagePetHealth);
}

std::string PotionItem::ToolTip() const {
    std::string tip = UsableItem::ToolTip();
    ReplaceAll(tip, "{USAGEHEALTH}", std::to_string(usageHealth));
    ReplaceAll(tip, "{USAGEMANA}", std::to_string(usageMana));
    ReplaceAll(tip, "{USAGEEXPERIENCE}", std::to_string(usageExperience));
    ReplaceAll(tip, "{USAGEPETHEALTH}", std::to_string(usagePetHealth));
    return tip;
}

void PotionItem::Use(Player& player, int32_t inventoryIndex) const {
    if (!player.inventory.ValidIndex(inventoryIndex)) return;
    UsableItem::Use(player, inventoryIndex);
    player.SetHealth(Sum(player.health(), usageHealth));
    player.SetMana(Sum(player.mana(), usageMana));
    player.SetExperience(SaturatingAdd(player.experience(), usageExperience));
    // A dead pet is brought back by the revive service for its price, never by a potion.
    if (Entity* pet = player.activePet(); pet && pet->health() > 0) pet->SetHealth(Sum(pet->health(), usagePetHealth));
    ItemSlot slot = player.inventory[inventoryIndex];
    slot.DecreaseAmount(1);
    player.inventory.Set(inventoryIndex, slot);
}

}  // namespace dm
