#include "world/items/summonable_item.h"

#include "content/field_reader.h"
#include "world/entity_states.h"
#include "world/player/player.h"

namespace dm {

void SummonableItem::Read(FieldReader& r) {
    UsableItem::Read(r);
    r.Read("summonTemplate", summonTemplate);
    r.Read("revivePrice", revivePrice);
    if (revivePrice < 0) r.Fail("revivePrice", "must not be below 0");
}

bool SummonableItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    if (!UsableItem::CanUse(player, inventoryIndex) || !player.inventory.ValidIndex(inventoryIndex)) return false;
    const std::string& s = player.state();
    if (s != states::kIdle && s != states::kMoving) return false;
    if (player.Now() < player.nextRiskyActionTime.get() || !summonTemplate.IsSet()) return false;
    const Item& item = player.inventory[inventoryIndex].item;
    return item.summonedHealth > 0 && player.level.get() >= item.summonedLevel;
}

void SummonableItem::Use(Player& player, int32_t inventoryIndex) const {
    UsableItem::Use(player, inventoryIndex);
    player.nextRiskyActionTime = player.Now() + kSummonInterval;
}

bool PetItem::CanUse(const Player&, int32_t) const { return false; }

bool MountItem::CanUse(const Player&, int32_t) const { return false; }

}  // namespace dm
