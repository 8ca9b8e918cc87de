#pragma once
// Summonable: a creature called from an item, with an owning player. Its lasting state (health, level,
// experience) lives in the owner's inventory slot of that item; the creature writes it back there when
// it dies, when it is destroyed and, for pets, at every level gained.
#include "content/item_records.h"
#include "world/entity.h"
#include "world/movement_nav_agent.h"

namespace dm {

class Player;

class Summonable : public Entity, public NetworkNavMeshAgentCarrier {
public:
    enum SummonableSyncBit { kOwner = kEntityBits, kSummonableBits };

    SyncVar<ObjectId> _owner{sync, kOwner, kNoObject};
    // Sends the server's walking and warps to the observers.
    NetworkNavMeshAgent networkNavMeshAgent{*this};
    float deathTime = 2;     // seconds a dead creature stays before it is removed
    double deathTimeEnd = 0;  // network time of the removal

    Player* owner() const;
    void SetOwner(const Player& player);

    // The slot with the creature's health and level; a death costs a unit when the definition says so.
    virtual ItemSlot SyncStateToItemSlot(ItemSlot slot) const;
    // Writes the state into the first owner slot (amount of at least 1) that holds this creature; a slot
    // that moved away or was emptied is not found and the state is lost.
    void SyncToOwnerItem();
    // Writes the state back now and removes the creature for all clients; the removal itself writes
    // nothing more (a dead creature of a `removeItemIfDied` item pays its unit once). For an owner about
    // to be saved and to leave the world, whose object may already be gone when the removal runs.
    void StoreAndDismiss();

    // Summoned creatures run their state machine whether observed or not.
    bool IsWorthUpdating() const override { return true; }
    void OnDestroyed() override;

    void ResetMovement() override;
    void SyncMovement() override;
    NetworkNavMeshAgent& movementSync() override { return networkNavMeshAgent; }

protected:
    bool EventOwnerDisappeared() const { return owner() == nullptr; }
    bool EventDeathTimeElapsed() const;
    // Removes the creature for all clients (the state is written back on the way out).
    void DestroySelf();

private:
    bool storedOnDismiss_ = false;
};

}  // namespace dm
