// A monster's death: the corpse and respawn times, the rolled loot, and the respawn at home.
#include <vector>

#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/monster/monster.h"

namespace dm {

void Monster::OnDeath() {
    if (!IsServer()) return;
    Entity::OnDeath();
    deathTimeEnd = Now() + deathTime;
    respawnTimeEnd = Now() + deathTime + respawnTime;
    RollLoot();
    InvokeMonsterHooks("OnDeath_");
}

// Gold in [lootGoldMin, lootGoldMax) (the minimum when the bounds are equal), then one slot of one unit
// for every drop whose chance comes up, in list order. The killer's rewards are the killer's business.
void Monster::RollLoot() {
    Random& random = world().random();
    SetGold(random.Range(lootGoldMin, lootGoldMax));
    for (const ItemDropChance& drop : dropChances) {
        // The draw lies in [0, 1): "below" makes a chance of 1 certain and a chance of 0 impossible.
        if (!(random.Value() < drop.probability)) continue;
        int32_t holes = random.Range(drop.minAmountHolesForUpgrade, drop.maxAmountHolesForUpgrade);
        const ScriptableItem* data = drop.item.Get();
        if (!data) {
            log::Error("{}: drop '{}' names no item; nothing dropped", name(), drop.item.Name());
            continue;
        }
        inventory.Add(ItemSlot(Item(*data), 1, holes, 0, std::vector<int32_t>(kMaxUpgrade, 0)));
    }
}

// Whatever nobody looted goes with the old corpse; the monster comes back whole at home. Mana stays as
// it was.
void Monster::RespawnAtHome() {
    SetGold(0);
    inventory.Clear();
    Show();
    Warp(startPosition);
    Revive(1.0f);
}

}  // namespace dm
