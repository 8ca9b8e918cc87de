#include "app/bot_pets.h"

#include "world/entity_states.h"
#include "world/item_lookup.h"
#include "world/items/summonable_item.h"

namespace dm::app {

namespace {
// The first slot of a pet item whose pet lives and is not above the player's level; -1 if none.
int32_t LivingPetSlot(const Player& me) {
    for (int32_t i = 0; i < me.inventory.Count(); ++i) {
        const ItemSlot& slot = me.inventory[i];
        if (slot.amount <= 0) continue;
        const auto* pet = dynamic_cast<const PetItem*>(FindItemDefinition(slot.item));
        if (pet && slot.item.summonedHealth > 0 && slot.item.summonedLevel <= me.level.get()) return i;
    }
    return -1;
}
}  // namespace

void BotPets::Watch(const Player& me) {
    const Entity* pet = me.activePet();
    const ObjectId petId = pet ? pet->id() : kNoObject;
    if (petId != kNoObject && petId != lastPet_) ++report_.summons;
    lastPet_ = petId;
    const ObjectId target = pet ? pet->_target.get() : kNoObject;
    if (target != kNoObject && target != lastPetTarget_) ++report_.petFights;
    lastPetTarget_ = target;
}

bool BotPets::Decide(Player& me, ClientReplication& net, double now) {
    if (me.activePet() || now < me.nextRiskyActionTime.get()) return false;
    if (me.state() != states::kIdle && me.state() != states::kMoving) return false;
    const int32_t slot = LivingPetSlot(me);
    if (slot < 0) return false;
    SendCommand<&Player::CmdUseInventoryItem>(&net, me, slot);
    return true;
}

}  // namespace dm::app
