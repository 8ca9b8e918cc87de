// Coin orders through the writer thread. A shop's order reaches a character in two steps, so that the
// file never holds an order marked processed without its coins, nor coins without the order marked:
//   1. the writer reads the character's unprocessed orders (nothing written);
//   2. back on the game thread, the coins go into the character's balance, and one queued transaction
//      marks those orders processed and writes the new balance. Every save recorded after the credit
//      carries it, every save recorded before commits before that transaction.
// A crash before step 2 commits leaves the orders unprocessed and the balance as it was: the next
// lookup finds them again. An order stays "in flight" from step 1 until its marking is in the file, so
// the checks that run meanwhile (every few seconds) do not credit it twice.
#include <memory>

#include "engine/core/rounding.h"
#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

DbStatus Database::QueueCoinOrders(const std::string& characterName, CoinsCredited credited) {
    auto found = std::make_shared<std::vector<CoinOrder>>();
    auto lookup = std::make_unique<SaveBatch>();
    lookup->query = [found, characterName](db::Connection& sql) {
        found->clear();
        db::Statement s =
            sql.Prepare("SELECT orderid, coins FROM character_orders WHERE character=@character AND processed=0");
        s.Bind("@character", characterName);
        while (s.Step()) found->push_back({s.Int(0), s.Int(1)});
    };
    return Queue("GrabCharacterOrders", std::move(lookup),
                 [this, found, characterName, credited = std::move(credited)](const DbStatus& status) {
                     if (status) CreditCoinOrders(characterName, *found, credited);
                 });
}

void Database::CreditCoinOrders(const std::string& characterName, const std::vector<CoinOrder>& found,
                                const CoinsCredited& credited) {
    auto online = world_.onlinePlayers().find(characterName);
    // Gone since the lookup: the orders wait for its next stay in the world.
    if (online == world_.onlinePlayers().end() || !online->second) return;
    Player& player = *online->second;
    auto mark = std::make_unique<SaveBatch>();
    std::vector<int64_t> ids;
    std::vector<int64_t> amounts;
    int64_t total = 0;
    for (const CoinOrder& order : found) {
        if (!ordersInFlight_.insert(order.id).second) continue;
        ids.push_back(order.id);
        amounts.push_back(order.coins);
        total = SaturatingAdd(total, order.coins);
        mark->Add("UPDATE character_orders SET processed=1 WHERE orderid=@orderid").Bind("@orderid", order.id);
    }
    if (ids.empty()) return;
    const int64_t before = player.coins.get();
    player.coins = SaturatingAdd(before, total);
    mark->Add("UPDATE characters SET coins=@coins WHERE name=@name")
        .Bind("@coins", player.coins.get())
        .Bind("@name", player.name());
    mark->characters.push_back(player.name());
    mark->accounts.push_back(player.account);
    const DbStatus queued = Queue("GrabCharacterOrders", std::move(mark), [this, ids, amounts, credited](const DbStatus& s) {
        for (int64_t id : ids) ordersInFlight_.erase(id);
        if (s && credited) credited(amounts);
    });
    if (!queued) {
        // Not on its way to the file: take the coins back, the orders are found again next time.
        player.coins = before;
        for (int64_t id : ids) ordersInFlight_.erase(id);
    }
}

}  // namespace dm
