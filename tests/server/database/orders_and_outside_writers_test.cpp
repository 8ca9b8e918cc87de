// Coin orders, and the file shared with outside tools while the server writes: a shop inserting orders
// during a save, an operator holding the lock for a moment, a backup taken while connected.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "database_fixture.h"

namespace dm::test {
namespace {

using CoinOrderTest = DatabaseTest;

TEST_F(CoinOrderTest, GrabHandsBackUnprocessedOrdersOnceInRowOrder) {
    SideConnection shop(file);
    shop.Exec(
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Bob', 100, 0);"
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Amy', 5, 0);"
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Bob', 250, 0);"
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Bob', 7, 1);");
    EXPECT_EQ(db->GrabCharacterOrders("Bob").value(), (std::vector<int64_t>{100, 250}));
    EXPECT_EQ(db->GrabCharacterOrders("Bob").value(), std::vector<int64_t>{});
    EXPECT_EQ(shop.Value("SELECT group_concat(processed) FROM character_orders"), "1,0,1,1");
    shop.Exec("INSERT INTO character_orders (character, coins, processed) VALUES ('Bob', 8000000000, 0)");
    EXPECT_EQ(db->GrabCharacterOrders("Bob").value(), (std::vector<int64_t>{8000000000}));
}

class OutsideWriterTest : public DatabaseTest {
protected:
    // `count` characters with full lists, so that a save takes a while.
    std::vector<std::unique_ptr<Player>> Crowd(int count) {
        std::vector<std::unique_ptr<Player>> players;
        for (int i = 0; i < count; ++i) {
            auto p = NewCharacter("Hero" + std::to_string(i), "acct" + std::to_string(i));
            for (int s = 0; s < 30; ++s) p->inventory.Set(s, Slot("Potion", s + 1));
            p->SetGold(i);
            players.push_back(std::move(p));
        }
        return players;
    }
    static std::vector<Player*> Pointers(const std::vector<std::unique_ptr<Player>>& players) {
        std::vector<Player*> out;
        for (const auto& p : players) out.push_back(p.get());
        return out;
    }
};

TEST_F(OutsideWriterTest, AShopInsertingOrdersWhileSavesRunLosesNothing) {
    auto players = Crowd(40);
    std::atomic<bool> saving{true};
    std::atomic<int> inserted{0};
    std::string shopError;
    std::thread shop([&] {
        try {
            SideConnection side(file);
            // One order at a time, as purchases come in (a tight loop of single inserts would keep the
            // lock to itself; docs/operations.md asks bulk imports for one transaction).
            while (saving) {
                side.Exec("INSERT INTO character_orders (character, coins, processed) VALUES ('Hero1', 1, 0)");
                ++inserted;
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        } catch (const std::exception& e) {
            shopError = e.what();
        }
    });
    int failures = 0;
    // Saves back to back with a few frames between them (the server saves once a minute; this is as
    // hard as a test can press it without starving the shop of the lock).
    for (int saves = 0; saves < 10 || (inserted < 20 && saves < 400); ++saves) {
        if (!db->CharacterSaveMany(Pointers(players), true).ok()) ++failures;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    saving = false;
    shop.join();
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(shopError, "");
    EXPECT_GE(inserted, 20);

    const auto coins = db->GrabCharacterOrders("Hero1").value();
    EXPECT_EQ(static_cast<int>(coins.size()), inserted.load());
    SideConnection side(file);
    EXPECT_EQ(side.Value("PRAGMA integrity_check"), "ok");
    EXPECT_EQ(side.Value("SELECT Count(*) FROM character_inventory"), std::to_string(40 * 30));
}

TEST_F(OutsideWriterTest, AnInsertDuringASaveWaitsForItsCommitAndThenSucceeds) {
    auto players = Crowd(5);
    // The shop's connection tells when it finds the file locked, then keeps retrying as a busy timeout
    // would.
    struct Waiting {
        std::mutex m;
        std::condition_variable changed;
        bool locked = false;
    } waiting;
    std::string shopError = "never ran";
    std::thread shop;
    SideConnection side(file);
    sqlite3_busy_handler(
        side.handle(),
        [](void* context, int) {
            auto* w = static_cast<Waiting*>(context);
            {
                std::lock_guard lock(w->m);
                w->locked = true;
            }
            w->changed.notify_all();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return 1;
        },
        &waiting);

    bool started = false;
    db->SetStatementObserver([&](const std::string& sql) {
        // Half way through the save, with the transaction open, the shop tries to insert an order.
        if (started || sql.rfind("INSERT INTO character_inventory", 0) != 0) return;
        started = true;
        shop = std::thread([&] {
            try {
                side.Exec("INSERT INTO character_orders (character, coins, processed) VALUES ('Hero2', 40, 0)");
                shopError.clear();
            } catch (const std::exception& e) {
                shopError = e.what();
            }
        });
        std::unique_lock lock(waiting.m);
        waiting.changed.wait_for(lock, std::chrono::seconds(10), [&] { return waiting.locked; });
    });
    EXPECT_TRUE(db->CharacterSaveMany(Pointers(players), true).ok());
    db->SetStatementObserver({});
    if (shop.joinable()) shop.join();
    ASSERT_TRUE(started);
    EXPECT_TRUE(waiting.locked);  // it did meet the open transaction
    EXPECT_EQ(shopError, "");
    EXPECT_EQ(db->GrabCharacterOrders("Hero2").value(), std::vector<int64_t>{40});
}

TEST_F(OutsideWriterTest, ASaveWaitsForAnOperatorWhoHoldsTheLockBriefly) {
    auto players = Crowd(3);
    SideConnection operatorShell(file);
    operatorShell.Exec(
        "BEGIN IMMEDIATE; INSERT INTO character_orders (character, coins, processed) VALUES ('Hero0', 9, 0)");
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        operatorShell.Exec("COMMIT");
    });
    // Without the busy timeout this would fail at once with "database is locked".
    const DbStatus status = db->CharacterSaveMany(Pointers(players), true);
    release.join();
    EXPECT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(db->GrabCharacterOrders("Hero0").value(), std::vector<int64_t>{9});
}

TEST_F(OutsideWriterTest, ABackupTakenWhileConnectedIsConsistent) {
    auto players = Crowd(10);
    ASSERT_TRUE(db->CharacterSaveMany(Pointers(players), true).ok());
    const auto copy = dir.Path() / "backup.sqlite";
    const auto vacuumed = dir.Path() / "vacuumed.sqlite";
    ShellResult backup = Shell(".backup '" + copy.string() + "'\nVACUUM INTO '" + vacuumed.string() + "';\n");
    ASSERT_EQ(backup.exitCode, 0) << backup.output;

    // The server keeps going; the copies hold the state of the moment they were taken.
    players[3]->SetGold(424242);
    ASSERT_TRUE(db->CharacterSaveMany(Pointers(players), true).ok());
    for (const auto& path : {copy, vacuumed}) {
        SideConnection side(path);
        EXPECT_EQ(side.Value("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(side.Value("SELECT gold FROM characters WHERE name='Hero3'"), "3");
        Database restored(h.world, path);
        ASSERT_TRUE(restored.Connect().ok()) << path;
        auto p = restored.CharacterLoad("Hero3", Classes(), true);
        ASSERT_TRUE(p) << path;
        EXPECT_EQ(p->inventory[29], Slot("Potion", 30));
    }
}

}  // namespace
}  // namespace dm::test
