/*
 * Links a summoned creature to its owner and to the inventory slot it came from. The owner is kept
 * as an id and looked up on each use, so a departed player shows up as null. State is written back
 * to the slot on removal unless StoreAndDismiss has already done so.
 */
#include "world/pet/summonable.h"

#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

Player* Summonable::owner() const {
    if (!HasWorld()) return nullptr;
    Entity* e = world().FindEntity(_owner.get());
    return e ? e->AsPlayer() : nullptr;
}

void Summonable::SetOwner(const Player& player) { _owner = player.id(); }

ItemSlot Summonable::SyncStateToItemSlot(ItemSlot slot) const {
    slot.item.summonedHealth = health();
    slot.item.summonedLevel = level;
    // Works on the caller's copy; the inventory changes only when SyncToOwnerItem stores the
    // result.
    if (health() == 0 && slot.item.data().RemoveItemIfDied()) slot.DecreaseAmount(1);
    return slot;
}

void Summonable::SyncToOwnerItem() {
    if (!IsServer()) return;
    Player* player = owner();
    if (!player) return;
    for (int32_t i = 0; i < player->inventory.Count(); ++i) {
        const ItemSlot& slot = player->inventory[i];
        if (slot.amount >= 1 && slot.item.summoned == id()) {
            player->inventory.Set(i, SyncStateToItemSlot(slot));
            return;
        }
    }
}

bool Summonable::EventDeathTimeElapsed() const { return state() == kDead && Now() >= deathTimeEnd; }

void Summonable::DestroySelf() { world().objects().Destroy(id()); }

void Summonable::StoreAndDismiss() {
    // Storing must come first, while the owner can still be found; the flag then stops OnDestroyed
    // from storing again.
    SyncToOwnerItem();
    storedOnDismiss_ = true;
    DestroySelf();
}

void Summonable::OnDestroyed() {
    if (!storedOnDismiss_) SyncToOwnerItem();
    Entity::OnDestroyed();
}

void Summonable::ResetMovement() {
    agent.ResetPath();
    // Clearing the path alone could leave leftover velocity.
    agent.SetVelocity({});
}

void Summonable::SyncMovement() {
    if (IsServer()) networkNavMeshAgent.Update();
    else networkNavMeshAgent.UpdateClient();
}

}  // namespace dm
