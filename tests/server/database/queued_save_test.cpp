// Saves queued for the writer thread: the game thread's call records them and returns without touching
// SQLite, even while an outside writer holds the lock; the writer commits them in the order they came,
// tries a failed one again until it is in the file, and reports every one back through Poll.
#include <mutex>
#include <set>
#include <thread>

#include "database_fixture.h"

namespace dm::test {
namespace {

using namespace std::chrono_literals;

class QueuedSaveTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A Database whose two connections report the threads their statements run on.
        db.reset();
        db = std::make_unique<Database>(h.world, file);
        db->SetStatementObserver([this](const std::string& sql) {
            const std::lock_guard lock(seenMutex);
            seen.push_back({std::this_thread::get_id(), sql});
        });
        ASSERT_TRUE(db->Connect().ok());
        for (const char* name : {"Ann", "Ben"}) {
            players.push_back(NewCharacter(name, std::string("acct-") + name));
            players.back()->inventory.Set(0, Slot("Potion", 1));
        }
        ClearSeen();
    }
    void TearDown() override { db.reset(); }

    std::vector<Player*> Online() {
        std::vector<Player*> out;
        for (auto& p : players) out.push_back(p.get());
        return out;
    }
    // The statements the game thread (this one) ran since the last call.
    std::vector<std::string> OnThisThread() {
        const std::lock_guard lock(seenMutex);
        std::vector<std::string> mine;
        for (const auto& [thread, sql] : seen)
            if (thread == std::this_thread::get_id()) mine.push_back(sql);
        seen.clear();
        return mine;
    }
    void ClearSeen() {
        const std::lock_guard lock(seenMutex);
        seen.clear();
    }
    std::string Stored(const std::string& sql) { return SideConnection(file).Value(sql); }

    std::mutex seenMutex;
    std::vector<std::pair<std::thread::id, std::string>> seen;
    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(QueuedSaveTest, ASaveAndALogoutReturnWhileAnOutsideWriterHoldsTheLockAndLandWhenItLetsGo) {
    ASSERT_TRUE(db->QueueSaveMany(Online(), true).ok());
    EXPECT_TRUE(db->Flush(30s).empty());
    log::LogCapture capture;

    SideConnection shell(file);
    shell.Exec("BEGIN IMMEDIATE; INSERT INTO character_orders (character, coins, processed) VALUES ('Ann', 5, 0)");
    players[0]->SetGold(111);
    players[1]->SetGold(222);
    std::vector<std::string> done;
    // The periodic save and a logout, queued while the shell holds the write lock. Both calls come
    // back (this thread holds no lock of SQLite's, so a call that waited for the shell would have
    // failed after the busy timeout instead) and the game thread ran no statement for them.
    const DbStatus periodic =
        db->QueueSaveMany(Online(), true, [&](const DbStatus& s) { done.push_back(s ? "periodic" : "failed"); });
    const DbStatus logout =
        db->QueueSave(*players[1], false, [&](const DbStatus& s) { done.push_back(s ? "logout" : "failed"); });
    EXPECT_TRUE(periodic.ok());
    EXPECT_TRUE(logout.ok());
    EXPECT_EQ(OnThisThread(), std::vector<std::string>{});
    EXPECT_EQ(db->QueuedSaves(), 2u);
    EXPECT_TRUE(db->HasQueuedSaves("acct-Ann"));
    EXPECT_TRUE(db->HasQueuedSaves("acct-Ben"));
    EXPECT_FALSE(db->HasQueuedSaves("acct-Cat"));

    // The writer meets the lock, fails after its busy timeout and keeps trying; nothing is written.
    const std::vector<std::string> waiting = db->Flush(2500ms);
    EXPECT_EQ(std::set<std::string>(waiting.begin(), waiting.end()), (std::set<std::string>{"Ann", "Ben"}));
    EXPECT_TRUE(done.empty());
    const auto errors = capture.Texts(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);  // logged once, however many tries
    EXPECT_NE(errors[0].find("saving failed, trying again"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("database is locked"), std::string::npos) << errors[0];
    EXPECT_EQ(Stored("SELECT gold FROM characters WHERE name='Ann'"), "0");

    shell.Exec("COMMIT");
    EXPECT_TRUE(db->Flush(30s).empty());
    EXPECT_EQ(done, (std::vector<std::string>{"periodic", "logout"}));
    EXPECT_TRUE(capture.Contains("saving works again"));
    EXPECT_FALSE(db->HasQueuedSaves("acct-Ben"));
    EXPECT_EQ(Stored("SELECT group_concat(name || ':' || gold || ':' || online, ' ') FROM characters ORDER BY name"),
              "Ann:111:1 Ben:222:0");
}

TEST_F(QueuedSaveTest, ALaterSaveIsNeverOverwrittenByAnEarlierOne) {
    // Every write of a character row, in the order it reached the file.
    SideConnection side(file);
    side.Exec(
        "CREATE TABLE landed (name TEXT, gold INTEGER);"
        "CREATE TRIGGER landing AFTER INSERT ON characters BEGIN INSERT INTO landed VALUES (NEW.name, NEW.gold); END;");
    // The first saves pile up behind an outside lock, so that the writer has a queue to keep in order.
    side.Exec("BEGIN IMMEDIATE");
    constexpr int kSaves = 40;
    for (int i = 1; i <= kSaves; ++i) {
        Player& ann = *players[0];
        ann.SetGold(i);
        ann.inventory.Set(0, Slot("Potion", i));
        ann.inventory.Set(1 + i % 3, Slot("Rune", i % 10 + 1));
        ann.inventory.Set(1 + (i + 1) % 3, ItemSlot{});
        // Whole saves (a logout) and saves of what changed (the periodic one) in turn.
        const DbStatus queued = i % 4 == 0 ? db->QueueSave(ann, true) : db->QueueSaveMany(Online(), true);
        ASSERT_TRUE(queued.ok());
        if (i == kSaves / 2) side.Exec("COMMIT");
    }
    ASSERT_TRUE(db->Flush(60s).empty());
    std::string expected;
    for (int i = 1; i <= kSaves; ++i) expected += (i > 1 ? "," : "") + std::to_string(i);
    EXPECT_EQ(side.Value("SELECT group_concat(gold) FROM landed WHERE name='Ann'"), expected);
    // The lists are the last save's too.
    auto loaded = Load("Ann", true);
    ASSERT_TRUE(loaded);
    for (int32_t s = 0; s < 5; ++s) EXPECT_EQ(loaded->inventory[s], players[0]->inventory[s]) << "slot " << s;
}

TEST_F(QueuedSaveTest, ASaveThatFailsIsTriedAgainUntilItIsInTheFile) {
    const ShellResult frozen = Shell(
        "CREATE TRIGGER frozen BEFORE INSERT ON character_inventory BEGIN "
        "SELECT RAISE(ABORT, 'inventory frozen by the operator'); END;\n");
    ASSERT_EQ(frozen.exitCode, 0) << frozen.output;
    log::LogCapture capture;
    bool saved = false;
    ASSERT_TRUE(db->QueueSaveMany(Online(), false, [&](const DbStatus& s) { saved = s.ok(); }).ok());
    EXPECT_EQ(db->Flush(1500ms).size(), 2u);
    EXPECT_FALSE(saved);
    EXPECT_EQ(capture.Count(spdlog::level::err), 1u);
    EXPECT_EQ(Stored("SELECT count(*) FROM characters"), "0");

    // The writer is trying the save again meanwhile and may hold the file for a moment: the operator's
    // shell waits for it rather than failing on the first "database is locked".
    const ShellResult thawed = Shell(".timeout 20000\nDROP TRIGGER frozen;\n");
    ASSERT_EQ(thawed.exitCode, 0) << thawed.output;
    EXPECT_TRUE(db->Flush(30s).empty());
    EXPECT_TRUE(saved);
    EXPECT_EQ(Stored("SELECT count(*) FROM character_inventory"), "2");
}

TEST_F(QueuedSaveTest, ClosingWithASaveNotWrittenReportsItLostAndReleasesTheFile) {
    SideConnection shell(file);
    shell.Exec("BEGIN IMMEDIATE");
    std::string outcome = "none";
    ASSERT_TRUE(db->QueueSave(*players[0], false, [&](const DbStatus& s) { outcome = s ? "saved" : s.error(); }).ok());
    log::LogCapture capture;
    db->Close();
    EXPECT_EQ(outcome, "the database closed before the save was written");
    EXPECT_TRUE(capture.Contains("the database closed with the saves of 1 character(s) not written"));
    shell.Exec("COMMIT");
    EXPECT_EQ(Stored("SELECT count(*) FROM characters"), "0");
    EXPECT_TRUE(Open());
}

TEST_F(QueuedSaveTest, CoinOrdersAreCreditedOnceWithTheirMarkingAndTheBalanceInOneCommit) {
    Player& ann = *players[0];
    h.world.onlinePlayers()["Ann"] = &ann;
    ASSERT_TRUE(db->QueueSave(ann, true).ok());
    ASSERT_TRUE(db->Flush(30s).empty());
    SideConnection shop(file);
    shop.Exec(
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Ann', 100, 0);"
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Ben', 7, 0);"
        "INSERT INTO character_orders (character, coins, processed) VALUES ('Ann', 250, 0);");
    ann.coins = 5;
    std::vector<std::vector<int64_t>> credited;
    const auto record = [&](const std::vector<int64_t>& amounts) { credited.push_back(amounts); };
    // Two checks before either is done, and a shop holding the lock: both calls come back at once.
    shop.Exec("BEGIN IMMEDIATE");
    ASSERT_TRUE(db->QueueCoinOrders("Ann", record).ok());
    ASSERT_TRUE(db->QueueCoinOrders("Ann", record).ok());
    EXPECT_EQ(OnThisThread(), std::vector<std::string>{});
    db->Poll();
    EXPECT_EQ(ann.coins.get(), 5);
    shop.Exec("COMMIT");
    ASSERT_TRUE(db->Flush(30s).empty());
    EXPECT_EQ(credited, (std::vector<std::vector<int64_t>>{{100, 250}}));
    EXPECT_EQ(ann.coins.get(), 355);
    EXPECT_EQ(Stored("SELECT group_concat(character || ':' || processed, ' ') FROM character_orders"),
              "Ann:1 Ben:0 Ann:1");
    EXPECT_EQ(Stored("SELECT coins FROM characters WHERE name='Ann'"), "355");

    // Nothing left to credit; an order that comes later is found by the next check.
    ASSERT_TRUE(db->QueueCoinOrders("Ann", record).ok());
    ASSERT_TRUE(db->Flush(30s).empty());
    EXPECT_EQ(credited.size(), 1u);
    shop.Exec("INSERT INTO character_orders (character, coins, processed) VALUES ('Ann', 8000000000, 0)");
    ASSERT_TRUE(db->QueueCoinOrders("Ann", record).ok());
    ASSERT_TRUE(db->Flush(30s).empty());
    EXPECT_EQ(credited, (std::vector<std::vector<int64_t>>{{100, 250}, {8000000000}}));
    EXPECT_EQ(Stored("SELECT coins FROM characters WHERE name='Ann'"), "8000000355");

    // A character that left before its orders were found gets them at its next stay.
    h.world.onlinePlayers().erase("Ann");
    shop.Exec("INSERT INTO character_orders (character, coins, processed) VALUES ('Ann', 1, 0)");
    ASSERT_TRUE(db->QueueCoinOrders("Ann", record).ok());
    ASSERT_TRUE(db->Flush(30s).empty());
    EXPECT_EQ(credited.size(), 2u);
    EXPECT_EQ(Stored("SELECT count(*) FROM character_orders WHERE processed=0 AND character='Ann'"), "1");
}

}  // namespace
}  // namespace dm::test
