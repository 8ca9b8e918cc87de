// Two real clients trade over ENet with a dedicated server in a process of its own; the server is killed
// with SIGKILL the moment the trade is over for the clients, and the database file, read after a restart,
// holds the traded potions on exactly one side.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "app/client_session.h"
#include "app/commands.h"
#include "app/faces.h"
#include "app/quick_start.h"
#include "child_process.h"
#include "support/temp_dir.h"
#include "world/entity_states.h"
#include "world/player/player.h"

namespace dm::test {
namespace {

// Under the sanitizers the server needs a while to check the content and build the world's mesh.
constexpr double kStartSeconds = 90;
constexpr double kStepSeconds = 30;

std::string DataDir() { return (SourceDir() / "data").string(); }

std::vector<std::string> ServerArguments(const std::filesystem::path& database) {
    return {"server", "--port", "0", "--db", database.string(), "--content", DataDir()};
}

uint16_t ListeningPort(ChildProcess& server) {
    auto line = server.WaitForLine("listening on UDP port ", kStartSeconds);
    return line ? static_cast<uint16_t>(std::stoi(line->substr(line->rfind(' ') + 1))) : 0;
}

struct Trader {
    explicit Trader(const std::string& name) : start(session, app::QuickStartPlan{name, "secret12", name, "Warrior"}) {}
    void Frame() {
        session.Frame();
        start.Update();
    }
    Player& me() { return *session.localPlayer(); }
    ClientReplication& net() { return session.replication(); }

    app::ClientSession session;
    app::QuickStart start;
};

class TradeCrashTest : public ::testing::Test {
protected:
    // Runs both clients' frames until `done` holds; false when `seconds` passed first.
    bool RunUntil(const std::function<bool()>& done, double seconds = kStepSeconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            ada->Frame();
            bob->Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }

    std::unique_ptr<Trader> ada, bob;
};

TEST_F(TradeCrashTest, AServerKilledRightAfterAnExchangeKeepsTheItemsOnExactlyOneSide) {
    app::RegisterAllKinds();
    ASSERT_TRUE(app::LoadCheckedContent(DataDir()));
    TempDir dir;
    const auto database = dir.Path() / "Database.sqlite";
    auto server = std::make_unique<ChildProcess>(DROSSMOOR_PROGRAM, ServerArguments(database), dir.Path() / "1.log");
    const uint16_t port = ListeningPort(*server);
    ASSERT_NE(port, 0) << server->Output();
    const std::string address = "127.0.0.1:" + std::to_string(port);

    ada = std::make_unique<Trader>("ada");
    bob = std::make_unique<Trader>("bob");
    ASSERT_TRUE(ada->session.Connect(address));
    ASSERT_TRUE(bob->session.Connect(address));
    ASSERT_TRUE(RunUntil([&] { return ada->start.InWorld() && bob->start.InWorld(); }, kStartSeconds))
        << ada->start.failure() << bob->start.failure();
    // Each new warrior carries 5 small health potions in its first bag slot.
    ASSERT_TRUE(RunUntil([&] { return ada->me().inventory.Count() > 0 && bob->me().inventory.Count() > 0; }));
    ASSERT_EQ(ada->me().inventory[0].amount, 5);
    const std::string potions = ada->me().inventory[0].item.name();

    // Both start at the warriors' start position: near enough to trade.
    ASSERT_TRUE(RunUntil([&] { return ada->me().world().onlinePlayers().count("bob") > 0; }));
    Player* bobSeenByAda = ada->me().world().onlinePlayers().at("bob");
    ASSERT_LE(ada->me().ClosestDistance(*bobSeenByAda), ada->me().interactionRange);
    SendCommand<&Player::CmdSetTarget>(&ada->net(), ada->me(), bobSeenByAda->id());
    SendCommand<&Player::CmdTradeRequestSend>(&ada->net(), ada->me());
    ASSERT_TRUE(RunUntil([&] { return bob->me().tradeRequestFrom.get() == "ada"; }));
    SendCommand<&Player::CmdTradeRequestAccept>(&bob->net(), bob->me());
    ASSERT_TRUE(
        RunUntil([&] { return ada->me().state() == states::kTrading && bob->me().state() == states::kTrading; }));

    SendCommand<&Player::CmdTradeOfferItem>(&ada->net(), ada->me(), 0, 0);
    ASSERT_TRUE(RunUntil([&] { return ada->me().tradeOfferItems[0] == 0; }));
    SendCommand<&Player::CmdTradeOfferLock>(&ada->net(), ada->me());
    SendCommand<&Player::CmdTradeOfferLock>(&bob->net(), bob->me());
    ASSERT_TRUE(RunUntil([&] {
        return bob->me().tradeStatus.get() == TradeStatus::Locked && bob->me().tradePartnerOffer[0].amount == 5;
    }));
    SendCommand<&Player::CmdTradeOfferAccept>(&bob->net(), bob->me());
    ASSERT_TRUE(RunUntil([&] { return bob->me().tradeStatus.get() == TradeStatus::Accepted; }));
    SendCommand<&Player::CmdTradeOfferAccept>(&ada->net(), ada->me());
    // Done for the clients: the trade is over and Bob holds both stacks.
    // Each client learns it from its own connection: wait for both, or Bob's packet may still be on its way.
    ASSERT_TRUE(RunUntil(
        [&] { return ada->me().state() != states::kTrading && bob->me().state() != states::kTrading; }));
    server->Signal(SIGKILL);
    EXPECT_EQ(bob->me().InventoryCount(Item(*ScriptableItem::dict()->FindByName(potions))), 10) << server->Output();
    server->Wait(10);
    server.reset();

    ChildProcess restarted(DROSSMOOR_PROGRAM, ServerArguments(database), dir.Path() / "2.log");
    ASSERT_NE(ListeningPort(restarted), 0) << restarted.Output();
    const std::string sum =
        "SELECT coalesce(sum(amount), 0) FROM character_inventory WHERE name = '" + potions + "' AND character = ";
    EXPECT_EQ(Sqlite(database, sum + "'ada'"), "0");
    EXPECT_EQ(Sqlite(database, sum + "'bob'"), "10");
}

}  // namespace
}  // namespace dm::test
