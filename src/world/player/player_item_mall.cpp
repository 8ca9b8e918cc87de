// The item mall: coin orders that a shop writes into the database, buying items for coins, and coupon
// codes that the log records for the operator.
#include <string>

#include "engine/core/hooks.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

// The coupon as the log line shows it: control characters would let a player write lines of their own
// into the operator's record, so each becomes a '?'.
std::string LoggableCoupon(const std::string& coupon) {
    std::string text = coupon;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return text;
}

}  // namespace

void Player::ProcessCoinOrders() {
    if (!IsServer() || !HasWorld()) return;
    GameWorld& w = world();
    // The lines follow the commit: the coins are in the player's balance and in the file by then. The
    // player may have left meanwhile; its disconnect save carried the coins, the log line still belongs.
    w.FetchCoinOrders(name(), [&w, character = name()](const std::vector<int64_t>& amounts) {
        auto online = w.onlinePlayers().find(character);
        Player* player = online != w.onlinePlayers().end() ? online->second : nullptr;
        for (int64_t amount : amounts) {
            log::Info("Processed order for: {};{}", character, amount);
            if (player) player->Info("Processed order for: " + std::to_string(amount));
        }
    });
}

void Player::CmdUnlockItem(int32_t categoryIndex, int32_t itemIndex) {
    if (!IsServer()) return;
    if (health() <= 0 || categoryIndex < 0 || categoryIndex >= static_cast<int32_t>(itemMallCategories.size()) ||
        itemIndex < 0 ||
        itemIndex >= static_cast<int32_t>(itemMallCategories[static_cast<size_t>(categoryIndex)].items.size())) {
        log::Info("Else for HP<0");
        return;
    }
    const DefinitionRef<ScriptableItem>& ref =
        itemMallCategories[static_cast<size_t>(categoryIndex)].items[static_cast<size_t>(itemIndex)];
    const ScriptableItem* data = ref.Get();
    if (!data) {
        log::Warning("CmdUnlockItem: the item mall offers {}, which the content lacks", ref.Name());
        return;
    }
    const Item item(*data);
    const int64_t price = data->itemMallPrice;
    if (price <= 0 || coins.get() < price) {
        log::Info("Else for price. Coins: {}, price: {}", coins.get(), price);
        return;
    }
    if (!InventoryAdd(item, 1, 0, 0, std::vector<int32_t>(kMaxUpgrade, 0))) {
        log::Info("Could not add. Coins: {}, price: {}", coins.get(), price);
        return;
    }
    coins = coins.get() - price;
    log::Info("{} unlocked {}", name(), data->Name());
    InvokePlayerHooks("OnItemPurchased_");
}

void Player::CmdEnterCoupon(const std::string& coupon) {
    if (!IsServer() || Now() < nextRiskyActionTime.get()) return;
    log::Info("coupon: {} => {}@{}", LoggableCoupon(coupon), name(), Now());
    nextRiskyActionTime = Now() + couponWaitSeconds;
}

void Player::OnItemPurchased_Example() {
    // On the server the command runs directly: it repeats the test itself.
    if (ExpMultiplierItemSlots() > 0) CmdIncreaseExpMultiplier();
}

}  // namespace dm
