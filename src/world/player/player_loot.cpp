// Looting: the player takes the gold or one item slot of the dead monster it targets. A party that shares
// gold splits it among the members in proximity of the looter.
#include <cmath>

#include "engine/core/rounding.h"
#include "world/monster/monster.h"
#include "world/player/player.h"
#include "world/player/player_numbers.h"

namespace dm {

namespace {

// The monster whose loot `player` may take now: the target, a monster, dead, within reach of a living
// player who is idle, moving or casting. nullptr otherwise.
Monster* LootableTarget(Player& player) {
    if (!player.IsServer() || player.health() <= 0) return nullptr;
    const std::string& s = player.state();
    if (s != states::kIdle && s != states::kMoving && s != states::kCasting) return nullptr;
    auto* monster = dynamic_cast<Monster*>(player.target());
    if (!monster || monster->health() != 0) return nullptr;
    // Written so that a range that is not a number refuses, rather than lets everything through.
    if (!(player.ClosestDistance(*monster) <= player.interactionRange)) return nullptr;
    return monster;
}

}  // namespace

void Player::CmdTakeLootGold() {
    Monster* monster = LootableTarget(*this);
    if (!monster) return;
    const std::vector<Player*> members =
        InParty() && party.get().shareGold ? GetPartyMembersInProximity() : std::vector<Player*>{};
    if (!members.empty()) {
        // Each share is rounded up in single precision, so together they may be a little more than the
        // corpse held.
        const float share = std::ceil(static_cast<float>(monster->gold()) / static_cast<float>(members.size()));
        const int64_t each = player_numbers::Round64(share);
        for (Player* member : members) member->SetGold(SaturatingAdd(member->gold(), each));
    } else {
        SetGold(SaturatingAdd(gold(), monster->gold()));
    }
    monster->SetGold(0);
}

void Player::CmdTakeLootItem(int32_t index) {
    Monster* monster = LootableTarget(*this);
    if (!monster || !monster->inventory.ValidIndex(index)) return;
    ItemSlot loot = monster->inventory[index];
    if (loot.amount <= 0) return;
    // Upgraded loot keeps its upgrade data in a new stack; a full bag leaves the loot where it lies.
    if (!InventoryAdd(loot.item, loot.amount, loot.upgradeHoles, loot.upgrade, loot.upgradeIND)) return;
    loot.amount = 0;
    monster->inventory.Set(index, loot);
}

}  // namespace dm
