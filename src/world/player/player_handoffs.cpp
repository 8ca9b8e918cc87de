// Where the player's state machine meets trading and crafting. The trade itself (invitations, offers,
// the exchange) and the recipes belong to their features; the state machine only needs to find the
// partner and to end its own side of a trade; Craft() is in player_crafting.cpp.
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

Player* Player::FindPlayerFromTradeInvitation() const {
    const std::string& from = tradeRequestFrom.get();
    if (from.empty() || !HasWorld()) return nullptr;
    auto& online = world().onlinePlayers();
    auto it = online.find(from);
    return it == online.end() ? nullptr : it->second;
}

// Every exit from TRADING runs this, and only for this side: a partner that did not die or get
// stunned stays in TRADING until it cancels or its own exit condition holds.
void Player::TradeCleanup() {
    if (!IsServer()) return;
    tradeOfferGold = 0;
    for (int32_t i = 0; i < tradeOfferItems.Count(); ++i)
        if (tradeOfferItems[i] != -1) tradeOfferItems.Set(i, -1);
    tradeStatus = TradeStatus::Free;
    tradeRequestFrom = std::string();
    tradeExchangeSaving = 0;
}

}  // namespace dm
