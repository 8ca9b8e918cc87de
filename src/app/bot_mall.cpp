/*
 * Buys the cheapest affordable mall item, one request at a time. Play notes the balance when it
 * sends an unlock, and later calls compare the replicated coins with it: a drop counts as a
 * purchase, and without one nothing more is requested until the patience runs out.
 */
#include "app/bot_mall.h"

namespace dm::app {

namespace {
// A purchase the coins do not show as taken after this long is given up (a full bag refuses it).
constexpr double kAnswerPatience = 5;
}  // namespace

void BotMall::Play(Player& me, ClientReplication& net, double now) {
    if (coinsBefore_ >= 0) {
        if (me.coins.get() < coinsBefore_) {
            ++report_.purchases;
            report_.coinsSpent += coinsBefore_ - me.coins.get();
        } else if (now - sentAt_ < kAnswerPatience) {
            return;
        }
        // Reached after a purchase and after giving up alike, so the same call may go on to the
        // next offer.
        coinsBefore_ = -1;
    }
    if (me.health() <= 0) return;
    int32_t bestCategory = -1, bestItem = -1;
    int64_t bestPrice = 0;
    for (size_t c = 0; c < me.itemMallCategories.size(); ++c) {
        const auto& items = me.itemMallCategories[c].items;
        for (size_t i = 0; i < items.size(); ++i) {
            const ScriptableItem* data = items[i].Get();
            if (!data || data->itemMallPrice <= 0 || data->itemMallPrice > me.coins.get()) continue;
            if (bestCategory < 0 || data->itemMallPrice < bestPrice) {
                bestCategory = static_cast<int32_t>(c);
                bestItem = static_cast<int32_t>(i);
                bestPrice = data->itemMallPrice;
            }
        }
    }
    // The category check must come first, as -1 would otherwise be used as an index.
    if (bestCategory < 0 || !me.InventoryCanAdd(Item(*me.itemMallCategories[size_t(bestCategory)].items[size_t(bestItem)].Get()), 1))
        return;
    coinsBefore_ = me.coins.get();
    sentAt_ = now;
    SendCommand<&Player::CmdUnlockItem>(&net, me, bestCategory, bestItem);
}

}  // namespace dm::app
