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

std::optional<int32_t> SummonableItem::SummonedHealthMax() const {
    // Definitions never change once loaded: the creature is made once to read its health.
    if (!healthMaxKnown_) {
        healthMaxKnown_ = true;
        if (const ObjectTemplate* creature = summonTemplate.Get()) {
            std::unique_ptr<WorldObject> made = creature->Create();
            if (const auto* entity = dynamic_cast<const Entity*>(made.get())) healthMax_ = entity->healthMax();
        }
    }
    return healthMax_;
}

std::optional<int64_t> SummonableItem::RevivePrice() const {
    if (!summonTemplate.IsSet()) return std::nullopt;
    return revivePrice;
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
