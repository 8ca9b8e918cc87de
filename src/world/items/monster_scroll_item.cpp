/*
 * Turns one scroll into a group of monsters around its reader. Read bounds the numbers that Use
 * later loops over and multiplies by, so Use does not test them again. Use starts the cooldown,
 * places the monsters and spends the unit last.
 */
#include "world/items/monster_scroll_item.h"

#include <cmath>
#include <string>

#include "content/field_reader.h"
#include "world/game_world.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/safe_zone.h"

namespace dm {

namespace {
void ReadSpawn(FieldReader& r, SpawnInfo& spawn) {
    r.Read("monster", spawn.monster);
    r.Read("amount", spawn.amount);
    r.Read("distanceMultiplier", spawn.distanceMultiplier);
    if (spawn.amount < 0 || spawn.amount > MonsterScrollItem::kMaxAmountPerEntry)
        r.Fail("amount", "must lie between 0 and " + std::to_string(MonsterScrollItem::kMaxAmountPerEntry));
    // Infinity would pass the comparison alone, hence isfinite. Zero is allowed and puts the whole
    // group on the reader's own position.
    if (!(std::isfinite(spawn.distanceMultiplier) && spawn.distanceMultiplier >= 0))
        r.Fail("distanceMultiplier", "must be a number of at least 0");
}
}  // namespace

void MonsterScrollItem::Read(FieldReader& r) {
    UsableItem::Read(r);
    r.ReadList<SpawnInfo>("spawns", spawns, ReadSpawn);
    r.Read("lifetime", lifetime);
    // Without an end, every scroll read would add monsters to the world for good.
    if (!(std::isfinite(lifetime) && lifetime > 0)) r.Fail("lifetime", "must be a number of seconds above 0");
}

bool MonsterScrollItem::CanUse(const Player& player, int32_t inventoryIndex) const {
    return UsableItem::CanUse(player, inventoryIndex) && !player.inSafeZone;
}

void MonsterScrollItem::Use(Player& player, int32_t inventoryIndex) const {
    if (!player.inventory.ValidIndex(inventoryIndex)) return;
    UsableItem::Use(player, inventoryIndex);
    GameWorld& world = player.world();
    const Vector3 center = player.position();
    // One deadline for the whole read: at time 1000 with a lifetime of 300, each monster gets
    // 1300.
    const double leaveAt = world.Now() + lifetime;
    for (const SpawnInfo& spawn : spawns) {
        const MonsterTemplate* monster = spawn.monster.Get();
        if (!monster) continue;
        for (int32_t i = 0; i < spawn.amount; ++i) {
            // The disc's y becomes the world's z, and the height stays the reader's: a point (0.6,
            // -0.8) with multiplier 5 lands at x +3, z -4.
            Vector2 offset = world.random().InsideUnitCircle() * spawn.distanceMultiplier;
            const Vector3 at = center + Vector3{offset.x, 0, offset.y};
            // A refused point is not drawn again, so a read near a zone may call fewer monsters
            // than the amount.
            if (TouchesSafeZone(world, at, monster->values.entity.colliderRadius)) continue;
            if (auto* called = dynamic_cast<Monster*>(world.Instantiate(*monster, at))) called->CallBy(player, leaveAt);
        }
    }
    // The slot is a copy, so the decrease counts only once Set writes it back. The unit is spent
    // even when no monster appeared.
    ItemSlot slot = player.inventory[inventoryIndex];
    slot.DecreaseAmount(1);
    player.inventory.Set(inventoryIndex, slot);
}

}  // namespace dm
