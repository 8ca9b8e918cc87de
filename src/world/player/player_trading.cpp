// Trading between two players: the invitation, the offers, the two accepts and the exchange. Everything
// is decided here on the server; each command that fails a test changes nothing.
//
// The exchange is one unit in the file too: both characters are saved in one transaction right after
// the swap, and the trade ends for both only once that save is in the file. With saves of each
// character alone, a crash between the giver's save and the receiver's would leave the item on both
// sides.
#include <algorithm>
#include <deque>

#include "engine/core/log.h"
#include "engine/core/rounding.h"
#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Numbers the exchanges of this process, so that a save's answer finds the exchange it belongs to.
uint64_t NextExchange() {
    static uint64_t next = 0;
    return ++next;
}

bool ItemIsSummoned(const Player& player, const Item& item) {
    return item.summoned != kNoObject && player.world().objects().Find(item.summoned) != nullptr;
}

// The slot may leave its owner in a trade: known, tradable, and no creature of it out in the world.
bool MayTrade(const Player& player, const ItemSlot& slot) {
    const ScriptableItem* data = FindItemDefinition(slot.item);
    return data && data->tradable && !ItemIsSummoned(player, slot.item);
}

// The partner of a running trade: the target, a player, named in tradeRequestFrom and naming this
// player back. nullptr when any of that does not hold.
Player* TradePartner(const Player& player) {
    if (player.state() != states::kTrading) return nullptr;
    Entity* target = player.target();
    Player* partner = target ? target->AsPlayer() : nullptr;
    if (!partner || partner == &player || partner != player.FindPlayerFromTradeInvitation()) return nullptr;
    if (partner->tradeRequestFrom.get() != player.name()) return nullptr;
    return partner;
}

// Ends the trade for both: each side's state machine sees "trade done" and cleans up.
void EndTrade(Player& a, Player& b) {
    a.tradeRequestFrom = std::string();
    b.tradeRequestFrom = std::string();
}

// Takes the offered slots out of `from`, in offer order, emptying each (only the amount: the rest of an
// empty slot is never read).
std::deque<ItemSlot> TakeOffered(Player& from) {
    std::deque<ItemSlot> queue;
    for (int32_t index : from.tradeOfferItems) {
        if (index == -1) continue;
        ItemSlot slot = from.inventory[index];
        queue.push_back(slot);
        slot.amount = 0;
        from.inventory.Set(index, slot);
    }
    return queue;
}

// Puts the received slots into the empty slots of `to` in index order, whole and never merged.
void PlaceReceived(Player& to, std::deque<ItemSlot>& queue) {
    for (int32_t i = 0; i < to.inventory.Count() && !queue.empty(); ++i) {
        if (!IsEmptySlot(to.inventory[i])) continue;
        to.inventory.Set(i, queue.front());
        queue.pop_front();
    }
}

// Shows the partner what this player's offer entry holds now.
void ShowOfferEntry(Player& player, Player& partner, int32_t offerIndex) {
    const int32_t index = player.tradeOfferItems[offerIndex];
    ItemSlot shown;
    if (index != -1 && player.inventory.ValidIndex(index)) shown = player.inventory[index];
    if (IsEmptySlot(shown)) shown = ItemSlot();
    partner.TargetTradePartnerOffer(offerIndex, shown);
}

void ShowWholeOffer(Player& player, Player& partner) {
    for (int32_t i = 0; i < player.tradeOfferItems.Count(); ++i) ShowOfferEntry(player, partner, i);
}

}  // namespace

// ---- predicates ----

bool Player::CanStartTrade() const { return health() > 0 && state() != kTrading; }

bool Player::CanStartTradeWith(const Entity* entity) const {
    const Player* other = entity ? entity->AsPlayer() : nullptr;
    if (!other || other == this) return false;
    return CanStartTrade() && other->CanStartTrade() && ClosestDistance(*other) <= interactionRange;
}

bool Player::IsTradeOfferStillValid() const {
    if (gold() < tradeOfferGold.get() || tradeOfferGold.get() < 0) return false;
    for (int32_t i = 0; i < tradeOfferItems.Count(); ++i) {
        const int32_t index = tradeOfferItems[i];
        if (index == -1) continue;
        if (!inventory.ValidIndex(index) || IsEmptySlot(inventory[index])) return false;
        // What a slot holds may have changed while the offer was open: it must still be tradable, and
        // two entries must never give the same slot twice.
        if (!MayTrade(*this, inventory[index])) return false;
        for (int32_t j = 0; j < i; ++j)
            if (tradeOfferItems[j] == index) return false;
    }
    return true;
}

int32_t Player::TradeOfferItemSlotAmount() const {
    return static_cast<int32_t>(
        std::count_if(tradeOfferItems.begin(), tradeOfferItems.end(), [](int32_t index) { return index != -1; }));
}

int32_t Player::InventorySlotsNeededForTrade() const {
    Entity* t = target();
    const Player* partner = t ? t->AsPlayer() : nullptr;
    if (!partner) return 0;
    return std::max(partner->TradeOfferItemSlotAmount() - TradeOfferItemSlotAmount(), 0);
}

// ---- invitation ----

void Player::CmdTradeRequestSend() {
    if (!IsServer()) return;
    Entity* t = target();
    if (!CanStartTradeWith(t)) return;
    Player* invited = t->AsPlayer();
    invited->tradeRequestFrom = name();
    log::Info("{} invited {} to trade", name(), invited->name());
}

void Player::CmdTradeRequestAccept() {
    if (!IsServer()) return;
    Player* inviter = FindPlayerFromTradeInvitation();
    if (!inviter || !CanStartTradeWith(inviter)) return;
    inviter->tradeRequestFrom = name();
    log::Info("{} accepted {}'s trade request", name(), inviter->name());
}

void Player::CmdTradeRequestDecline() {
    // Once trading, the field names the partner: a decline must not end a trade behind the machine.
    if (!IsServer() || state() == kTrading) return;
    tradeRequestFrom = std::string();
}

void Player::CmdTradeCancel() {
    if (!IsServer() || state() != kTrading || tradeExchangeSaving != 0) return;
    if (Player* partner = FindPlayerFromTradeInvitation(); partner && partner->tradeRequestFrom.get() == name())
        partner->tradeRequestFrom = std::string();
    tradeRequestFrom = std::string();
}

// ---- offers ----

void Player::CmdTradeOfferLock() {
    if (!IsServer() || tradeExchangeSaving != 0) return;
    Player* partner = TradePartner(*this);
    if (!partner) return;
    tradeStatus = TradeStatus::Locked;
    // From now on the offered slots cannot change: the partner sees what it will receive.
    ShowWholeOffer(*this, *partner);
}

void Player::CmdTradeOfferGold(int64_t amount) {
    if (!IsServer() || tradeStatus.get() != TradeStatus::Free || !TradePartner(*this)) return;
    if (amount < 0 || amount > gold()) return;
    tradeOfferGold = amount;
}

void Player::CmdTradeOfferItem(int32_t inventoryIndex, int32_t offerIndex) {
    if (!IsServer() || tradeStatus.get() != TradeStatus::Free) return;
    Player* partner = TradePartner(*this);
    if (!partner || !tradeOfferItems.ValidIndex(offerIndex) || !inventory.ValidIndex(inventoryIndex)) return;
    if (std::find(tradeOfferItems.begin(), tradeOfferItems.end(), inventoryIndex) != tradeOfferItems.end()) return;
    const ItemSlot& slot = inventory[inventoryIndex];
    if (IsEmptySlot(slot) || !MayTrade(*this, slot)) return;
    tradeOfferItems.Set(offerIndex, inventoryIndex);
    ShowOfferEntry(*this, *partner, offerIndex);
}

void Player::CmdTradeOfferItemClear(int32_t offerIndex) {
    if (!IsServer() || tradeStatus.get() != TradeStatus::Free) return;
    Player* partner = TradePartner(*this);
    if (!partner || !tradeOfferItems.ValidIndex(offerIndex)) return;
    tradeOfferItems.Set(offerIndex, -1);
    ShowOfferEntry(*this, *partner, offerIndex);
}

void Player::TargetTradePartnerOffer(int32_t offerIndex, const ItemSlot& slot) {
    world().TargetCall<&Player::TargetTradePartnerOffer>(
        *this,
        [this, offerIndex, slot] {
            if (offerIndex >= 0 && offerIndex < static_cast<int32_t>(tradePartnerOffer.size()))
                tradePartnerOffer[offerIndex] = slot;
        },
        offerIndex, slot);
}

// ---- acceptance and the exchange ----

void Player::CmdTradeOfferAccept() {
    if (!IsServer() || health() <= 0 || tradeExchangeSaving != 0 || tradeStatus.get() != TradeStatus::Locked) return;
    Player* partner = TradePartner(*this);
    if (!partner || partner->health() <= 0 || partner->tradeExchangeSaving != 0) return;
    const TradeStatus other = partner->tradeStatus.get();
    if (other == TradeStatus::Free) return;
    tradeStatus = TradeStatus::Accepted;
    if (other == TradeStatus::Locked) {
        log::Info("first accept by {}", name());
        return;
    }
    log::Info("second accept by {}", name());
    if (!IsTradeOfferStillValid() || !partner->IsTradeOfferStillValid()) {
        log::Info("trade canceled (invalid offer)");
        EndTrade(*this, *partner);
        return;
    }
    // Counted from the offers themselves: the partner's target is not this test's business.
    const int32_t mine = TradeOfferItemSlotAmount(), theirs = partner->TradeOfferItemSlotAmount();
    if (InventorySlotsFree() < std::max(theirs - mine, 0) ||
        partner->InventorySlotsFree() < std::max(mine - theirs, 0)) {
        EndTrade(*this, *partner);
        return;
    }

    std::deque<ItemSlot> fromThis = TakeOffered(*this);
    std::deque<ItemSlot> fromPartner = TakeOffered(*partner);
    PlaceReceived(*this, fromPartner);
    PlaceReceived(*partner, fromThis);
    if (!fromThis.empty() || !fromPartner.empty()) log::Warning("item trade problem");
    const int64_t given = tradeOfferGold.get(), received = partner->tradeOfferGold.get();
    SetGold(gold() - given);
    partner->SetGold(partner->gold() - received);
    SetGold(SaturatingAdd(gold(), received));
    partner->SetGold(SaturatingAdd(partner->gold(), given));

    // The offers are spent: nothing may be exchanged twice while the save is on its way.
    for (Player* side : {this, partner}) {
        side->tradeOfferGold = 0;
        for (int32_t i = 0; i < side->tradeOfferItems.Count(); ++i)
            if (side->tradeOfferItems[i] != -1) side->tradeOfferItems.Set(i, -1);
    }
    const uint64_t exchange = NextExchange();
    tradeExchangeSaving = exchange;
    partner->tradeExchangeSaving = exchange;
    const std::string names[2] = {name(), partner->name()};
    GameWorld* w = &world();
    w->SaveTogether({this, partner}, [w, exchange, names] {
        // Either may have left meanwhile; whoever is still here and still in this exchange is done.
        for (const std::string& n : names) {
            auto it = w->onlinePlayers().find(n);
            if (it == w->onlinePlayers().end() || it->second->tradeExchangeSaving != exchange) continue;
            it->second->tradeExchangeSaving = 0;
            it->second->tradeRequestFrom = std::string();
        }
    });
}

}  // namespace dm
