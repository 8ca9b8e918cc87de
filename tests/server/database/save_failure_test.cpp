// A save that fails half way: an operator's trigger (added with the sqlite3 shell while the server runs)
// refuses the rows of one table.
#include "database_fixture.h"

namespace dm::test {
namespace {

class SaveFailureTest : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        for (const char* name : {"Ann", "Ben"}) {
            players.push_back(NewCharacter(name, std::string("acct-") + name));
            players.back()->SetGold(100);
            players.back()->inventory.Set(0, Slot("Potion", 1));
        }
        ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
        // What happened in the world since that save.
        for (auto& p : players) {
            p->SetGold(500);
            p->inventory.Set(0, Slot("Potion", 9));
            p->inventory.Set(1, Slot("Sword", 1));
        }
    }

    std::vector<Player*> Online() {
        std::vector<Player*> out;
        for (auto& p : players) out.push_back(p.get());
        return out;
    }

    void FreezeInventory() {
        const ShellResult r = Shell(
            "CREATE TRIGGER frozen BEFORE INSERT ON character_inventory BEGIN "
            "SELECT RAISE(ABORT, 'inventory frozen by the operator'); END;\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }
    void Thaw() {
        const ShellResult r = Shell("DROP TRIGGER frozen;\n");
        ASSERT_EQ(r.exitCode, 0) << r.output;
    }

    // gold and inventory amounts as the file has them, e.g. "Ann:100:1|Ben:100:1".
    std::string Stored() {
        return SideConnection(file).Value(
            "SELECT group_concat(row, '|') FROM (SELECT c.name || ':' || c.gold || ':' || "
            "(SELECT group_concat(amount) FROM character_inventory i WHERE i.character = c.name) AS row "
            "FROM characters c ORDER BY c.name)");
    }

    std::vector<std::unique_ptr<Player>> players;
};

TEST_F(SaveFailureTest, AFailedPeriodicSaveRollsBackLogsOnceAndTheNextOneSucceeds) {
    FreezeInventory();
    log::LogCapture capture;
    const DbStatus failed = db->CharacterSaveMany(Online(), true);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("inventory frozen by the operator"), std::string::npos) << failed.error();
    // One line, with the reason.
    const auto errors = capture.Texts(spdlog::level::err);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("inventory frozen by the operator"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("CharacterSaveMany"), std::string::npos) << errors[0];
    // Nothing of either character was written: not even the rows before the refused one.
    EXPECT_EQ(Stored(), "Ann:100:1|Ben:100:1");
    // No transaction was left open: an outside writer gets the lock at once.
    SideConnection outside(file, 0);
    EXPECT_NO_THROW(outside.Exec("BEGIN IMMEDIATE; ROLLBACK"));
    // The players in memory are as they were.
    EXPECT_EQ(players[0]->gold(), 500);

    Thaw();
    ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
    EXPECT_EQ(Stored(), "Ann:500:9,1|Ben:500:9,1");
}

TEST_F(SaveFailureTest, ASingleSaveRollsBackToo) {
    FreezeInventory();
    log::LogCapture capture;
    EXPECT_FALSE(db->CharacterSave(*players[1], false, true).ok());
    EXPECT_EQ(capture.Count(spdlog::level::err), 1u);
    EXPECT_EQ(Stored(), "Ann:100:1|Ben:100:1");
    Thaw();
    EXPECT_TRUE(db->CharacterSave(*players[1], false, true).ok());
    EXPECT_EQ(Stored(), "Ann:100:1|Ben:500:9,1");
}

TEST_F(SaveFailureTest, AFailedHookStatementFailsTheWholeSave) {
    // The storage rows are written by a hook member, after everything else. A save that writes every
    // row, as the first one after a restart, deletes them first.
    db->ForgetSavedRows();
    const ShellResult r = Shell(
        "CREATE TRIGGER frozen BEFORE DELETE ON character_storage BEGIN SELECT RAISE(ABORT, 'storage frozen'); END;\n"
        "INSERT INTO character_storage VALUES ('acct-Ann', 0, 'Rune', 1, 0, 0, 0, 0, 0, '');\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    log::LogCapture capture;
    const DbStatus failed = db->CharacterSaveMany(Online(), true);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("storage frozen"), std::string::npos);
    EXPECT_EQ(capture.Count(spdlog::level::err), 1u);
    EXPECT_EQ(Stored(), "Ann:100:1|Ben:100:1");
}

TEST_F(SaveFailureTest, AFailedHookStatementFailsASaveOfChangesToo) {
    // A periodic save writes the storage slot that changed since the last one, after everything else.
    const ShellResult r = Shell(
        "CREATE TRIGGER frozen BEFORE INSERT ON character_storage BEGIN SELECT RAISE(ABORT, 'storage frozen'); END;\n");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    players[1]->storageSize = 1;
    players[1]->storage.Add(Slot("Rune", 1));
    log::LogCapture capture;
    const DbStatus failed = db->CharacterSaveMany(Online(), true);
    EXPECT_FALSE(failed.ok());
    EXPECT_NE(failed.error().find("storage frozen"), std::string::npos);
    EXPECT_EQ(capture.Count(spdlog::level::err), 1u);
    EXPECT_EQ(Stored(), "Ann:100:1|Ben:100:1");
    Thaw();
    ASSERT_TRUE(db->CharacterSaveMany(Online(), true).ok());
    EXPECT_EQ(Stored(), "Ann:500:9,1|Ben:500:9,1");
    EXPECT_EQ(SideConnection(file).Value("SELECT group_concat(account || ':' || name) FROM character_storage"),
              "acct-Ben:Rune");
}

}  // namespace
}  // namespace dm::test
