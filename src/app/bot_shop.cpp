// The bot's shopping (BotSettings::shop): a bot that runs low on arrows (an Archer below 30) or holds
// fewer than ten small health potions, and has gold for some, walks to a merchant that sells them, targets it, buys, and goes back to hunting.
// With BotSettings::pets it first buys a pet item and a mount item it lacks (BotPets::WantedPurchase). Arrows
// bought go into the quiver. A purchase counts once the bag or the quiver shows the units.
#include <algorithm>
#include <string>

#include "app/bot.h"
#include "engine/core/log.h"
#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/npc/npc.h"
#include "world/npc/npc_template.h"
#include "world/object_tags.h"

namespace dm::app {

namespace {
constexpr int32_t kLowArrows = 30;
constexpr int32_t kPotionStock = 10;
constexpr const char* kArrow = "Arrow";
constexpr const char* kPotion = "SmallHealthPotion";
// Seconds between two looks at what is running low, and how long a buy may take to show.
constexpr double kShoppingPause = 20;
constexpr double kAnswerWait = 3;

int32_t SaleIndex(const Npc& npc, const std::string& item) {
    for (size_t i = 0; i < npc.saleItems.size(); ++i)
        if (npc.saleItems[i].Name() == item) return static_cast<int32_t>(i);
    return -1;
}

int32_t AmmoSlot(const Player& me) {
    for (size_t i = 0; i < me.equipmentInfo.size(); ++i)
        if (me.equipmentInfo[i].requiredCategory == "Ammo") return static_cast<int32_t>(i);
    return -1;
}

int64_t Held(const Player& me, const std::string& item) {
    int64_t units = 0;
    for (const SyncList<ItemSlot>* list : {&me.inventory, &me.equipment})
        for (int32_t i = 0; i < list->Count(); ++i) {
            const ItemSlot& slot = (*list)[i];
            const ScriptableItem* data = FindItemDefinition(slot.item);
            if (slot.amount > 0 && data && data->Name() == item) units += slot.amount;
        }
    return units;
}
}  // namespace

std::vector<BotShop> FindShops(const SceneDefinition& scene) {
    std::vector<BotShop> shops;
    for (const ScenePlacement& p : scene.objects) {
        const auto* npc = dynamic_cast<const NpcTemplate*>(p.objectTemplate.Get());
        if (!npc || npc->values.saleItems.empty()) continue;
        BotShop shop{p.position, {}};
        for (const auto& item : npc->values.saleItems) shop.items.push_back(item.Name());
        shops.push_back(std::move(shop));
    }
    return shops;
}

bool Bot::Shop(Player& me, double now) {
    if (shopping_.empty()) {
        if (now < nextShopping_) return false;
        const int32_t ammo = AmmoSlot(me);
        const bool archer = ammo >= 0 && me.className == "Archer";
        const std::string creature = settings_.pets ? BotPets::WantedPurchase(me, settings_.shops) : "";
        if (!creature.empty())
            shopping_ = creature;
        else if (!settings_.shop)
            return false;
        else if (archer && Held(me, kArrow) < kLowArrows)
            shopping_ = kArrow;
        else if (Held(me, kPotion) < kPotionStock)
            shopping_ = kPotion;
        else
            return false;
        heldBefore_ = Held(me, shopping_);
        buySent_ = false;
        // A pet bought, the mount is next at once: the walk to the merchant is done already.
        nextShopping_ = now + (creature.empty() ? kShoppingPause : 0);
    }
    if (buySent_) {
        if (Held(me, shopping_) > heldBefore_) {
            ++report_.purchases;
            // Into the quiver; what was left there goes to the bag.
            const int32_t ammo = AmmoSlot(me), bag = me.GetInventoryIndexByName(shopping_);
            if (shopping_ == kArrow && bag >= 0 && ammo >= 0)
                SendCommand<&Player::CmdSwapInventoryEquip>(&session_.replication(), me, bag, ammo);
            shopping_.clear();
            return false;
        }
        // A refused buy (a full bag) is not waited for: hunt on and try again later.
        if (now - buySentAt_ > kAnswerWait) shopping_.clear();
        return !shopping_.empty();
    }
    const Registry<ScriptableItem>* items = ScriptableItem::dict();
    const ScriptableItem* data = items ? items->FindByName(shopping_) : nullptr;
    // What is missing, as much of it as the gold pays for.
    const bool single = data && data->maxStack == 1;  // a pet or mount item: one is enough
    int64_t amount = (single ? 1 : shopping_ == kArrow ? 100 : kPotionStock) - Held(me, shopping_);
    if (data && data->buyPrice > 0) amount = std::min(amount, me.gold() / data->buyPrice);
    if (!data || amount <= 0 || amount > data->maxStack) {
        shopping_.clear();  // poor: hunt on and try again later
        return false;
    }
    // The merchant in view, or the way to one.
    Npc* merchant = nullptr;
    for (WorldObject* object : session_.world().objects().FindAllWithTag(tags::kNpc)) {
        auto* npc = dynamic_cast<Npc*>(object);
        if (npc && SaleIndex(*npc, shopping_) >= 0) merchant = npc;
    }
    if (!merchant) {
        for (const BotShop& shop : settings_.shops)
            for (const std::string& item : shop.items)
                if (item == shopping_) {
                    if (!me.agent.hasPath()) me.Navigate(shop.position, me.interactionRange * 0.5f);
                    return true;
                }
        shopping_.clear();
        return false;
    }
    if (me.ClosestDistance(*merchant) > me.interactionRange) {
        me.Navigate(merchant->ClosestPointOnCollider(me.position()), me.interactionRange * 0.5f);
        return true;
    }
    if (me.target() != merchant) {
        SendCommand<&Player::CmdSetTarget>(&session_.replication(), me, merchant->id());
        return true;
    }
    if (me.state() != states::kIdle) return true;
    SendCommand<&Player::CmdNpcBuyItem>(&session_.replication(), me, SaleIndex(*merchant, shopping_),
                                        static_cast<int32_t>(amount),
                                        merchant->AmountofSlotsForEnchantmentInItemsSold);
    buySent_ = true;
    buySentAt_ = now;
    log::Debug("bot {}: buying {} {} at {}", settings_.account, amount, shopping_, merchant->name());
    return true;
}

}  // namespace dm::app
