// The NPC services of a player: the test they all begin with, then buying, selling, teleporting and
// reviving a summonable. A command that fails a check changes nothing and sends nothing back; the
// client's windows disable what would fail.
#include <vector>

#include "engine/core/rounding.h"
#include "world/item_lookup.h"
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm {

Npc* Player::NpcInReach() const {
    if (state() != kIdle) return nullptr;
    Entity* t = target();
    if (!t || t->health() <= 0) return nullptr;
    auto* npc = dynamic_cast<Npc*>(t);
    if (!npc || ClosestDistance(*npc) > interactionRange) return nullptr;
    return npc;
}

void Player::CmdNpcBuyItem(int32_t index, int32_t amount, int32_t holes) {
    Npc* npc = NpcInReach();
    if (!npc || index < 0 || index >= static_cast<int32_t>(npc->saleItems.size())) return;
    const ScriptableItem* data = npc->saleItems[size_t(index)].Get();
    if (!data) return;
    const Item item(*data);
    // One sale never exceeds one stack, and the holes are the NPC's, whatever the client sends.
    if (amount < 1 || amount > data->maxStack) return;
    if (holes != npc->AmountofSlotsForEnchantmentInItemsSold) return;
    const int64_t price = SaturatingMul(data->buyPrice, amount);
    if (gold() < price || !InventoryCanAdd(item, amount)) return;
    SetGold(gold() - price);
    InventoryAdd(item, amount, holes, 0, std::vector<int32_t>(kMaxUpgrade, 0));
}

void Player::CmdNpcSellItem(int32_t index, int32_t amount) {
    if (!NpcInReach() || index < 0 || index >= inventory.Count()) return;
    ItemSlot slot = inventory[index];
    if (slot.amount <= 0 || amount < 1 || amount > slot.amount) return;
    const ScriptableItem* data = FindItemDefinition(slot.item);
    if (!data || !data->sellable) return;
    // A pet or mount that is out stays bound to its item.
    if (slot.item.summoned != kNoObject && world().FindEntity(slot.item.summoned)) return;
    SetGold(SaturatingAdd(gold(), SaturatingMul(data->sellPrice, amount)));
    slot.amount -= amount;
    inventory.Set(index, slot);
}

void Player::CmdNpcTeleport() {
    Npc* npc = NpcInReach();
    if (!npc || !npc->teleportTo) return;
    Warp(npc->teleportTo->position);
    SetTarget(nullptr);
}

void Player::CmdNpcReviveSummonable(int32_t index) {
    Npc* npc = NpcInReach();
    if (!npc || !npc->offersSummonableRevive || index < 0 || index >= inventory.Count()) return;
    ItemSlot slot = inventory[index];
    if (slot.amount <= 0 || slot.item.summonedHealth != 0) return;
    const ScriptableItem* data = FindItemDefinition(slot.item);
    if (!data) return;
    const std::optional<int64_t> price = data->RevivePrice();
    const std::optional<int32_t> healthMax = data->SummonedHealthMax();
    if (!price || !healthMax || gold() < *price) return;
    SetGold(gold() - *price);
    slot.item.summonedHealth = *healthMax;
    inventory.Set(index, slot);
}

}  // namespace dm
