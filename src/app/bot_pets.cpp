#include "app/bot_pets.h"

#include "app/bot.h"
#include "world/entity_states.h"
#include "world/item_lookup.h"
#include "world/items/summonable_item.h"
#include "world/monster/monster.h"

namespace dm::app {

namespace {
// The first slot of a summonable item of kind `Kind` whose creature lives and is not above the player's
// level; -1 if none.
template <typename Kind>
int32_t LivingSlot(const Player& me) {
    for (int32_t i = 0; i < me.inventory.Count(); ++i) {
        const ItemSlot& slot = me.inventory[i];
        if (slot.amount <= 0) continue;
        const auto* kind = dynamic_cast<const Kind*>(FindItemDefinition(slot.item));
        if (kind && slot.item.summonedHealth > 0 && slot.item.summonedLevel <= me.level.get()) return i;
    }
    return -1;
}

template <typename Kind>
int32_t FirstSlot(const Player& me) {
    for (int32_t i = 0; i < me.inventory.Count(); ++i)
        if (me.inventory[i].amount > 0 && dynamic_cast<const Kind*>(FindItemDefinition(me.inventory[i].item))) return i;
    return -1;
}

template <typename Kind>
int32_t HeldOf(const Player& me) {
    int32_t held = 0;
    for (int32_t i = 0; i < me.inventory.Count(); ++i)
        if (me.inventory[i].amount > 0 && dynamic_cast<const Kind*>(FindItemDefinition(me.inventory[i].item)))
            held += me.inventory[i].amount;
    return held;
}

// The cheapest item of kind `Kind` the shops sell that the player may use and afford; empty if none.
template <typename Kind>
std::string Cheapest(const Player& me, const std::vector<BotShop>& shops) {
    const Registry<ScriptableItem>* items = ScriptableItem::dict();
    if (!items) return "";
    const ScriptableItem* best = nullptr;
    for (const BotShop& shop : shops)
        for (const std::string& name : shop.items) {
            const auto* data = dynamic_cast<const Kind*>(items->FindByName(name));
            if (!data || data->buyPrice > me.gold() || data->minLevel > me.level.get()) continue;
            if (!best || data->buyPrice < best->buyPrice) best = data;
        }
    return best ? best->Name() : "";
}

bool Fighting(const Player& me) {
    const auto* monster = dynamic_cast<const Monster*>(me.target());
    return monster && monster->health() > 0;
}
}  // namespace

std::string BotPets::WantedPurchase(const Player& me, const std::vector<BotShop>& shops) {
    if (HeldOf<PetItem>(me) == 0) return Cheapest<PetItem>(me, shops);
    if (HeldOf<MountItem>(me) == 0) return Cheapest<MountItem>(me, shops);
    return "";
}

void BotPets::Watch(const Player& me) {
    const Entity* pet = me.activePet();
    const ObjectId petId = pet ? pet->id() : kNoObject;
    if (petId != kNoObject && petId != lastPet_) ++report_.summons;
    lastPet_ = petId;
    const ObjectId target = pet ? pet->_target.get() : kNoObject;
    if (target != kNoObject && target != lastPetTarget_) ++report_.petFights;
    lastPetTarget_ = target;
    const Entity* mount = me.activeMount();
    const ObjectId mountId = mount ? mount->id() : kNoObject;
    if (mountId != kNoObject && mountId != lastMount_) ++report_.rides;
    lastMount_ = mountId;
}

bool BotPets::Decide(Player& me, ClientReplication& net, double now) {
    if (now < me.nextRiskyActionTime.get()) return false;
    if (me.state() != states::kIdle && me.state() != states::kMoving) return false;
    if (!me.activePet()) {
        if (const int32_t slot = LivingSlot<PetItem>(me); slot >= 0) {
            SendCommand<&Player::CmdUseInventoryItem>(&net, me, slot);
            return true;
        }
    }
    // Ride between fights; a fight wants the casts the saddle forbids. The mount item dismounts too.
    const bool fighting = Fighting(me);
    if (me.IsMounted() != fighting) return false;
    // (A client's copy of the bag does not say which slot called the mount: the first mount item did.)
    const int32_t slot = fighting ? FirstSlot<MountItem>(me) : LivingSlot<MountItem>(me);
    if (slot < 0) return false;
    SendCommand<&Player::CmdUseInventoryItem>(&net, me, slot);
    return true;
}

}  // namespace dm::app
