// A shop's coin orders reach a character in the world over real ENet from a dedicated server in a
// process of its own; the server is killed with SIGKILL the moment the client sees the coins, and the
// database file holds them with the orders marked, while an order for nobody in the world waits.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>

#include "app/client_session.h"
#include "app/commands.h"
#include "app/faces.h"
#include "app/quick_start.h"
#include "child_process.h"
#include "support/temp_dir.h"
#include "world/chat_message.h"
#include "world/player/player.h"

namespace dm::test {
namespace {

// Under the sanitizers the server needs a while to check the content and build the world's mesh.
constexpr double kStartSeconds = 90;
// Two coin order checks and then some.
constexpr double kCreditSeconds = 30;

std::string DataDir() { return (SourceDir() / "data").string(); }

std::vector<std::string> ServerArguments(const std::filesystem::path& database) {
    return {"server", "--port", "0", "--db", database.string(), "--content", DataDir()};
}

uint16_t ListeningPort(ChildProcess& server) {
    auto line = server.WaitForLine("listening on UDP port ", kStartSeconds);
    return line ? static_cast<uint16_t>(std::stoi(line->substr(line->rfind(' ') + 1))) : 0;
}

TEST(CoinOrderCrashTest, OrdersCreditedToACharacterInTheWorldSurviveAKilledServer) {
    app::RegisterAllKinds();
    ASSERT_TRUE(app::LoadCheckedContent(DataDir()));
    TempDir dir;
    const auto database = dir.Path() / "Database.sqlite";
    ChildProcess server(DROSSMOOR_PROGRAM, ServerArguments(database), dir.Path() / "server.log");
    const uint16_t port = ListeningPort(server);
    ASSERT_NE(port, 0) << server.Output();

    app::ClientSession session;
    app::QuickStart start(session, app::QuickStartPlan{"cleo", "secret12", "Cleo", "Mage"});
    const auto runUntil = [&](const std::function<bool()>& done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            session.Frame();
            start.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    };
    ASSERT_TRUE(session.Connect("127.0.0.1:" + std::to_string(port)));
    ASSERT_TRUE(runUntil([&] { return start.InWorld(); }, kStartSeconds)) << start.failure();
    Player& me = *session.localPlayer();
    ASSERT_EQ(me.coins.get(), 0);

    // The shop's inserts, as docs/operations.md shows them, while the character is in the world.
    Sqlite(database,
           "INSERT INTO character_orders (character, coins, processed) VALUES ('Cleo', 100, 0);"
           "INSERT INTO character_orders (character, coins, processed) VALUES ('Nobody', 40, 0);"
           "INSERT INTO character_orders (character, coins, processed) VALUES ('Cleo', 250, 0);");
    // The balance shows the coins at once; the player is told of each order only once its marking and
    // the new balance are in the file. The kill comes right after the second line.
    std::set<std::string> told;
    ASSERT_TRUE(runUntil(
        [&] {
            for (const ChatMessage& line : session.world().chatInbox().Take())
                if (line.sender.empty()) told.insert(line.message);
            return told.count("Processed order for: 100") && told.count("Processed order for: 250");
        },
        kCreditSeconds))
        << server.Output();
    // The balance comes with the next state update, which may follow the lines.
    EXPECT_TRUE(runUntil([&] { return me.coins.get() == 350; }, kCreditSeconds)) << me.coins.get();
    server.Signal(SIGKILL);
    server.Wait(10);

    EXPECT_EQ(Sqlite(database, "SELECT coins FROM characters WHERE name = 'Cleo'"), "350");
    EXPECT_EQ(Sqlite(database, "SELECT group_concat(character || ':' || coins || ':' || processed, ' ') "
                               "FROM character_orders ORDER BY orderid"),
              "Cleo:100:1 Nobody:40:0 Cleo:250:1");
    const std::string output = server.Output();
    EXPECT_NE(output.find("Processed order for: Cleo;100"), std::string::npos) << output;
    EXPECT_NE(output.find("Processed order for: Cleo;250"), std::string::npos) << output;
    EXPECT_NE(output.find("info for Cleo: Processed order for: 100"), std::string::npos) << output;
    EXPECT_NE(output.find("info for Cleo: Processed order for: 250"), std::string::npos) << output;
}

}  // namespace
}  // namespace dm::test
