// The item mall end to end: a coin order inserted with the sqlite3 shell reaches a bot of the real program
// over loopback ENet, which spends it in the mall (`--mall`); the file holds the spent balance, the order
// marked and the bought potions.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "program_server.h"
#include "support/temp_dir.h"

namespace dm::test {
namespace {

TEST(MallBots, ABotSpendsTheCoinsOfAnOrderOnTheCheapestItem) {
    TempDir dir;
    ProgramServer server(dir);
    const std::filesystem::path& database = server.database;
    const std::string address = server.WaitForAddress();
    ASSERT_FALSE(address.empty()) << server.process.Output();
    // The order is there before the character is: it waits for its first stay in the world.
    Sqlite(database, "INSERT INTO character_orders (character, coins, processed) VALUES ('shopper1', 120, 0)");

    ChildProcess bots(DROSSMOOR_PROGRAM,
                      {"bots", "--server", address, "--count", "1", "--seconds", "40", "--prefix", "shopper", "--mall",
                       "--content", DataDir()},
                      dir.Path() / "bots.log");
    EXPECT_EQ(bots.Wait(120), 0) << bots.Output();
    // The cheapest offers cost 10 coins: twelve of them spend the order.
    EXPECT_NE(bots.Output().find("item mall purchases: 12, coins spent: 120"), std::string::npos) << bots.Output();
    server.Stop();

    EXPECT_EQ(Sqlite(database, "SELECT coins FROM characters WHERE name = 'shopper1'"), "0");
    EXPECT_EQ(Sqlite(database, "SELECT processed FROM character_orders"), "1");
    EXPECT_EQ(Sqlite(database, "SELECT sum(amount) FROM character_inventory WHERE character = 'shopper1' AND name = "
                               "'HealthPotion'"),
              "12");
}

}  // namespace
}  // namespace dm::test
