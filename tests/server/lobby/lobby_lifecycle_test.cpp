// Time in the server's life: the periodic save, the combat-logout delay of a connection that ended, and
// the server stop, on the world's manual clock.
#include <gtest/gtest.h>

#include <string>

#include "lobby_fixture.h"

namespace dm::test {
namespace {

using Client = LobbyServer::Client;

// alice's character "Hero" in the world.
Client EnterHero(LobbyServer& s, const std::string& account = "alice", const std::string& name = "Hero") {
    Client c = s.LoggedIn(account);
    s.Create(c, name);
    s.Select(c, 0);
    EXPECT_NE(s.manager.PlayerOf(c.id), nullptr);
    return c;
}

TEST(LobbyLifecycleTest, TheCharacterStaysWhatRemainsOfTheCombatDelayAfterItsConnectionEnds) {
    log::LogCapture log;
    LobbyServer s;
    Client c = EnterHero(s);
    Player& hero = *s.manager.PlayerOf(c.id);
    const ObjectId heroId = hero.id();
    hero.SetGold(777);
    // The last hit was 2 seconds before the connection ends.
    hero.lastCombatTime = s.h.world.Now();
    s.Frames(100);  // 2 s
    c.probe->Close();
    s.Frame();
    const double endedAt = s.h.world.Now();

    while (s.h.world.Now() < endedAt + 2.9) s.Frame();
    EXPECT_NE(s.h.world.FindEntity(heroId), nullptr) << "left after " << s.h.world.Now() - endedAt << " s";
    EXPECT_EQ(s.h.world.onlinePlayers().count("Hero"), 1u);
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Hero'"), "1");
    EXPECT_FALSE(log.Contains("saved:Hero"));

    while (s.h.world.Now() < endedAt + 3.1) s.Frame();
    EXPECT_EQ(s.h.world.FindEntity(heroId), nullptr);
    EXPECT_EQ(s.h.world.onlinePlayers().count("Hero"), 0u);
    EXPECT_TRUE(log.Contains("saved:Hero"));
    EXPECT_EQ(s.Rows("SELECT online, gold FROM characters WHERE name='Hero'"),
              (std::vector<std::vector<std::string>>{{"0", "777"}}));
}

TEST(LobbyLifecycleTest, ACharacterOutOfCombatForTheWholeDelayLeavesAtOnce) {
    log::LogCapture log;
    LobbyServer s;
    Client c = EnterHero(s);
    const ObjectId heroId = s.manager.PlayerOf(c.id)->id();
    s.manager.PlayerOf(c.id)->lastCombatTime = s.h.world.Now();
    s.Frames(251);  // just over 5 s
    c.probe->Close();
    s.Frames(2);
    EXPECT_EQ(s.h.world.FindEntity(heroId), nullptr);
    EXPECT_EQ(s.Value("SELECT online FROM characters WHERE name='Hero'"), "0");
    // The account may log in again at once.
    Client again = s.LoggedIn("alice");
    EXPECT_TRUE(again.probe->got.loginSuccess);
}

TEST(LobbyLifecycleTest, TheAccountStaysLoggedInWhileItsCharacterWaitsOutTheDelay) {
    log::LogCapture log;
    LobbyServer s;
    Client c = EnterHero(s);
    s.manager.PlayerOf(c.id)->lastCombatTime = s.h.world.Now();
    c.probe->Close();
    s.Frames(2);
    Client again = s.LoggedIn("alice");
    EXPECT_EQ(again.probe->LastError(), "Already logged in");
    // A connection that ends in the lobby leaves it.
    Client bob = s.LoggedIn("bob");
    ASSERT_EQ(s.manager.lobby().count(bob.id), 1u);
    bob.probe->Close();
    s.Frames(2);
    EXPECT_EQ(s.manager.lobby().count(bob.id), 0u);
}

TEST(LobbyLifecycleTest, EveryOnlineCharacterIsSavedEverySaveInterval) {
    log::LogCapture log;
    LobbyServer s;  // started at 1000 s on the world's clock
    // Nobody online: the save says nothing.
    s.Frames(static_cast<int>(61 / 0.5), 0.5);
    EXPECT_FALSE(log.Contains("player(s)"));

    Client a = EnterHero(s, "alice", "Hero");
    Client b = EnterHero(s, "bob", "Villain");
    s.manager.PlayerOf(a.id)->SetGold(11);
    s.manager.PlayerOf(b.id)->SetGold(22);
    log.Clear();
    // The first save with them in the world is at 1120 s: 60 s after the one at 1060 s.
    while (s.h.world.Now() < 1119.5) s.Frame(0.5);
    EXPECT_FALSE(log.Contains("saved 2 player(s)"));
    EXPECT_EQ(s.Value("SELECT gold FROM characters WHERE name='Hero'"), "0");
    while (s.h.world.Now() < 1120.5) s.Frame(0.5);
    EXPECT_TRUE(log.Contains("saved 2 player(s)"));
    EXPECT_EQ(s.Rows("SELECT name, gold, online FROM characters ORDER BY name"),
              (std::vector<std::vector<std::string>>{{"Hero", "11", "1"}, {"Villain", "22", "1"}}));
}

TEST(LobbyLifecycleTest, TheSaveIntervalIsASetting) {
    log::LogCapture log;
    LobbySettings settings;
    settings.saveInterval = 10;
    LobbyServer s(settings);
    EnterHero(s);
    log.Clear();
    while (s.h.world.Now() < 1010.5) s.Frame(0.5);
    EXPECT_TRUE(log.Contains("saved 1 player(s)"));
}

TEST(LobbyLifecycleTest, StoppingSavesEveryoneOfflineThoseWaitingOutTheirDelayIncluded) {
    log::LogCapture log;
    LobbyServer s;
    Client a = EnterHero(s, "alice", "Hero");
    Client b = EnterHero(s, "bob", "Villain");
    s.manager.PlayerOf(a.id)->SetGold(5);
    s.manager.PlayerOf(b.id)->lastCombatTime = s.h.world.Now();
    s.manager.PlayerOf(b.id)->SetGold(9);
    b.probe->Close();
    s.Frames(2);
    ASSERT_EQ(s.Value("SELECT online FROM characters WHERE name='Villain'"), "1");

    s.manager.StopServer();
    EXPECT_TRUE(log.Contains("OnStopServer"));
    EXPECT_EQ(s.Rows("SELECT name, gold, online FROM characters ORDER BY name"),
              (std::vector<std::vector<std::string>>{{"Hero", "5", "0"}, {"Villain", "9", "0"}}));
    // No periodic save after the stop, and connections ending now are not saved again.
    s.manager.PlayerOf(a.id)->SetGold(6);
    s.net.Stop();
    for (int i = 0; i < 140; ++i) s.Frame(0.5);
    EXPECT_EQ(s.Value("SELECT gold FROM characters WHERE name='Hero'"), "5");
    EXPECT_EQ(s.Value("SELECT sum(online) FROM characters"), "0");
}

}  // namespace
}  // namespace dm::test

namespace dm::test {
namespace {

// An operator's shell holding the write lock, as `BEGIN IMMEDIATE` in sqlite3 does, until it goes.
class OutsideLock {
public:
    explicit OutsideLock(const std::filesystem::path& file) {
        sqlite3_open(file.string().c_str(), &db_);
        sqlite3_busy_timeout(db_, 5000);
        held_ = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~OutsideLock() {
        Release();
        sqlite3_close(db_);
    }
    bool Held() const { return held_; }
    void Release() {
        if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
        held_ = false;
    }

private:
    sqlite3* db_ = nullptr;
    bool held_ = false;
};

TEST(LobbyWriterTest, APeriodicSaveAndALogoutDuringAnOutsideLockRunNoStatementOnTheGameThread) {
    log::LogCapture log;
    LobbyServer s;
    Client a = EnterHero(s, "alice", "Hero");
    Client b = EnterHero(s, "bob", "Villain");
    s.manager.PlayerOf(a.id)->SetGold(31);
    s.manager.PlayerOf(b.id)->SetGold(32);
    // From here on the frames do not wait for the writer, as a running server's do not.
    s.settleWrites = false;
    int gameThreadStatements = 0;
    s.database.SetStatementObserver([&](const std::string&) { ++gameThreadStatements; });

    OutsideLock shell(s.file);
    ASSERT_TRUE(shell.Held());
    s.manager.SavePlayers();
    const ObjectId villain = s.manager.PlayerOf(b.id)->id();
    b.probe->Close();
    s.Frames(3);
    // The logout is done for the game: the character left the world, its save waits in the queue.
    EXPECT_EQ(s.h.world.FindEntity(villain), nullptr);
    EXPECT_EQ(s.h.world.onlinePlayers().count("Villain"), 0u);
    EXPECT_EQ(gameThreadStatements, 0);
    EXPECT_EQ(s.database.QueuedSaves(), 2u);
    EXPECT_FALSE(log.Contains("saved:Villain"));
    EXPECT_FALSE(log.Contains("saved 2 player(s)"));

    // bob comes back before his save is in the file: the lobby lets him in, but not into the world
    // with what the file still holds.
    Client again = s.LoggedIn("bob");
    ASSERT_TRUE(again.probe->got.loginSuccess);
    s.Select(again, 0);
    EXPECT_EQ(again.probe->LastError(), NetworkManagerMMO::kStillSaving);
    EXPECT_EQ(s.manager.PlayerOf(again.id), nullptr);

    shell.Release();
    s.database.Flush(std::chrono::seconds(30));
    EXPECT_TRUE(log.Contains("saved 2 player(s)"));
    EXPECT_TRUE(log.Contains("saved:Villain"));
    s.database.SetStatementObserver({});
    s.settleWrites = true;
    EXPECT_EQ(s.Rows("SELECT name, gold, online FROM characters ORDER BY name"),
              (std::vector<std::vector<std::string>>{{"Hero", "31", "1"}, {"Villain", "32", "0"}}));
    s.Select(again, 0);
    ASSERT_NE(s.manager.PlayerOf(again.id), nullptr);
    EXPECT_EQ(s.manager.PlayerOf(again.id)->gold(), 32);
}

TEST(LobbyWriterTest, AStopThatCannotSaveGivesUpAfterItsTimeAndCountsTheCharacters) {
    log::LogCapture log;
    LobbySettings settings;
    settings.stopSaveSeconds = 1.5;
    LobbyServer s(settings);
    EnterHero(s, "alice", "Hero");
    EnterHero(s, "bob", "Villain");
    s.Exec("CREATE TRIGGER refused BEFORE INSERT ON characters BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    EXPECT_EQ(s.manager.StopServer(), 2u);
    EXPECT_TRUE(log.Contains("saving failed, trying again"));
    EXPECT_TRUE(log.Contains("2 character(s) were not saved"));
    EXPECT_FALSE(log.Contains("saved 2 player(s)"));
}

}  // namespace
}  // namespace dm::test
