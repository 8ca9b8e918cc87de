#include "app/bot_trade.h"

#include <algorithm>

#include "world/entity_states.h"
#include "world/game_world.h"
#include "world/item_lookup.h"

namespace dm::app {

namespace {
// Seconds between two invitations of a pair.
constexpr double kInviteInterval = 15;
// A partner farther than this is left to hunt; the pair meets when their ways cross.
constexpr double kWalkTogetherReach = 40;

Player* Online(Player& me, const std::string& name) {
    auto& online = me.world().onlinePlayers();
    auto it = online.find(name);
    return it == online.end() ? nullptr : it->second;
}
}  // namespace

bool BotTrader::Decide(Player& me, ClientReplication& net, double now) {
    Player* partner = Online(me, partner_);
    if (me.state() == states::kTrading) {
        if (!trading_) {
            step_ = 0;
            bagBefore_.assign(me.inventory.begin(), me.inventory.end());
            goldBefore_ = me.gold();
        }
        trading_ = true;
        if (partner) Offer(me, *partner, net);
        return true;
    }
    if (trading_) {
        // The trade ended; nothing but an exchange changes a trading player's bag or gold.
        if (me.gold() != goldBefore_ ||
            !std::equal(bagBefore_.begin(), bagBefore_.end(), me.inventory.begin(), me.inventory.end()))
            ++trades_;
        trading_ = false;
        nextInvite_ = now + kInviteInterval;
    }
    if (me.health() <= 0 || !partner) return false;
    if (me.tradeRequestFrom.get() == partner_) {
        SendCommand<&Player::CmdSetTarget>(&net, me, partner->id());
        SendCommand<&Player::CmdTradeRequestAccept>(&net, me);
        return true;
    }
    if (!inviter_ || now < nextInvite_) return false;
    if (me.ClosestDistance(*partner) > me.interactionRange * 0.75f) {
        // Within sight: walk over; farther, hunt on and ask again later.
        if (Distance(me.position(), partner->position()) > kWalkTogetherReach) return false;
        SendCommand<&Player::CmdSetTarget>(&net, me, partner->id());
        me.Navigate(partner->position(), me.interactionRange * 0.5f);
        return true;
    }
    SendCommand<&Player::CmdSetTarget>(&net, me, partner->id());
    SendCommand<&Player::CmdTradeRequestSend>(&net, me);
    nextInvite_ = now + kInviteInterval;
    return true;
}

void BotTrader::Offer(Player& me, Player& partner, ClientReplication& net) {
    if (step_ == 0) {
        // The inviter gives one gold, the other one tradable item when it has one (else one gold too).
        int32_t item = -1;
        if (!inviter_)
            for (int32_t i = 0; i < me.inventory.Count() && item == -1; ++i) {
                const ItemSlot& slot = me.inventory[i];
                const ScriptableItem* data = IsEmptySlot(slot) ? nullptr : FindItemDefinition(slot.item);
                if (data && data->tradable) item = i;
            }
        if (item != -1)
            SendCommand<&Player::CmdTradeOfferItem>(&net, me, item, 0);
        else if (me.gold() > 0)
            SendCommand<&Player::CmdTradeOfferGold>(&net, me, int64_t{1});
        step_ = 1;
    } else if (step_ == 1) {
        SendCommand<&Player::CmdTradeOfferLock>(&net, me);
        step_ = 2;
    } else if (me.tradeStatus.get() == TradeStatus::Locked && partner.tradeStatus.get() != TradeStatus::Free) {
        SendCommand<&Player::CmdTradeOfferAccept>(&net, me);
    }
}

}  // namespace dm::app
