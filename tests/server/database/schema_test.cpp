// The file as other tools see it: the schema the sqlite3 shell prints, the journal mode, the hooks that
// build and migrate it, and a file of the older schema brought up to date.
#include "database_fixture.h"
#include "engine/core/hooks.h"

namespace dm::test {
namespace {

using SchemaTest = DatabaseTest;

// "CREATE TABLE name (col TYPE ..., col TYPE ..., PRIMARY KEY (...));" -> the column names in order.
std::map<std::string, std::vector<std::string>> TablesIn(const std::string& schema) {
    // A map sorts its keys, so two schemas compare equal whatever order their tables were created
    // in; the vectors still make the order of the columns count.
    std::map<std::string, std::vector<std::string>> tables;
    const std::string create = "CREATE TABLE ";
    const char* space = " \n\t";
    // Index statements do not contain the searched text and are passed over. Each search resumes
    // one character after the last match, so the same table is not found twice.
    for (size_t at = schema.find(create); at != std::string::npos; at = schema.find(create, at + 1)) {
        const size_t nameStart = at + create.size();
        const size_t open = schema.find('(', nameStart);
        if (open == std::string::npos) break;
        // The name ends at a space or at the parenthesis, whichever comes first: "guild_info (name
        // TEXT" gives "guild_info". It has to follow CREATE TABLE directly, since whatever word
        // stands there is taken as the name.
        const std::string name = schema.substr(nameStart, schema.find_first_of(" (", nameStart) - nameStart);
        std::vector<std::string> columns;
        std::string part;
        // Ends one entry of the column list and keeps its first word: "\n  x REAL NOT NULL" gives
        // "x". An entry of nothing but blanks adds no column, and the text is emptied either way
        // for the next entry.
        auto flush = [&] {
            const size_t start = part.find_first_not_of(space);
            if (start != std::string::npos) {
                // When no blank follows the word, the length comes from npos and is far too large;
                // substr cuts it at the end of the text.
                std::string word = part.substr(start, part.find_first_of(space, start) - start);
                // A table-level PRIMARY KEY clause is an entry of the list but no column. A key
                // declared on a column is not affected, because that entry starts with the
                // column's name.
                if (word != "PRIMARY") columns.push_back(word);
            }
            part.clear();
        };
        // Scanning starts behind the opening parenthesis, so one level is already open.
        int depth = 1;
        for (size_t i = open + 1; i < schema.size() && depth > 0; ++i) {
            const char c = schema[i];
            if (c == '(') ++depth;
            // The parenthesis that closes an inner pair brings the depth back to 1 and stays in
            // the entry; the one that closes the list brings it to 0 and ends the scan before it
            // is appended.
            if (c == ')' && --depth == 0) break;
            // Only commas of the outer level separate entries. Split at every comma, "PRIMARY KEY
            // (character, slot)" would leave a false column "slot)".
            if (c == ',' && depth == 1)
                flush();
            else
                part += c;
        }
        // The last entry has no comma behind it and would be lost without this call.
        flush();
        tables[name] = columns;
    }
    return tables;
}

// Expected for a new file and for a migrated one alike. SQLite puts an added column behind the
// existing ones, so the columns from ALTER TABLE stand last here, in the order the statements run:
// a new hook column belongs at the end of its table's list.
const std::map<std::string, std::vector<std::string>> kTables = {
    {"characters",
     {"name", "account", "class", "x", "y", "z", "level", "health", "mana", "strength", "intelligence", "experience",
      "skillExperience", "gold", "coins", "online", "lastsaved", "deleted", "respawn"}},
    {"character_inventory",
     {"character", "slot", "name", "amount", "summonedHealth", "summonedLevel", "summonedExperience", "upgradeHoles",
      "upgrade", "upgradeInd"}},
    {"character_equipment", {"character", "slot", "name", "amount", "upgradeHoles", "upgrade", "upgradeInd"}},
    {"character_skills", {"character", "name", "level", "castTimeEnd", "cooldownEnd"}},
    {"character_buffs", {"character", "name", "level", "buffTimeEnd"}},
    {"character_quests", {"character", "name", "progress", "completed"}},
    {"character_orders", {"orderid", "character", "coins", "processed"}},
    {"character_guild", {"character", "guild", "rank"}},
    {"guild_info", {"name", "notice"}},
    {"accounts", {"name", "password", "created", "lastlogin", "banned", "goldInStorage", "storageSize"}},
    {"character_dailyRewards", {"account", "day", "get"}},
    {"character_storage",
     {"account", "slot", "name", "amount", "petHealth", "petLevel", "petExperience", "upgradeHoles", "upgrade",
      "upgradeInd"}},
};

TEST_F(SchemaTest, TheShellPrintsEveryTableWithItsColumnsInOrderAndTheIndices) {
    const ShellResult schema = Shell(".schema\n");
    ASSERT_EQ(schema.exitCode, 0) << schema.output;
    // Whole maps are compared, so a table too many fails as well as a missing one. The shell's
    // output is printed on failure.
    EXPECT_EQ(TablesIn(schema.output), kTables) << schema.output;
    EXPECT_NE(schema.output.find("CREATE INDEX characters_by_account ON characters (account);"), std::string::npos);
    EXPECT_NE(schema.output.find("CREATE INDEX character_guild_by_guild ON character_guild (guild);"),
              std::string::npos);
    EXPECT_NE(schema.output.find("CREATE INDEX character_dailyRewardsIndex ON character_dailyRewards (account, day);"),
              std::string::npos);
    // TablesIn keeps only names; collation and keys therefore have to be looked up in the raw
    // text. NOCASE makes "ann" and "Ann" the same key.
    EXPECT_NE(schema.output.find("name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE"), std::string::npos);
    EXPECT_NE(schema.output.find("PRIMARY KEY (character, slot)"), std::string::npos);
    EXPECT_NE(schema.output.find("PRIMARY KEY (account, slot)"), std::string::npos);
}

TEST_F(SchemaTest, TheFileIsInWriteAheadLogMode) {
    // The journal mode is stored in the file itself, so the shell's own connection reports what
    // Database set.
    const ShellResult mode = Shell("PRAGMA journal_mode;\n");
    EXPECT_EQ(mode.output, "wal\n");
}

TEST_F(SchemaTest, ConnectCreatesTheFolderAndTheFile) {
    // Two folder levels are missing, so creating just the last one would not be enough.
    const auto nested = dir.Path() / "a" / "b" / "Other.sqlite";
    Database other(h.world, nested);
    ASSERT_TRUE(other.Connect().ok());
    EXPECT_TRUE(std::filesystem::exists(nested));
    EXPECT_EQ(Database::DefaultFile(), std::filesystem::path("drossmoor-data/Database.sqlite"));
}

TEST_F(SchemaTest, ConnectFailsAndSaysWhyWhenTheFileCannotBeOpened) {
    // A regular file takes the place of the parent folder, which makes creating that folder fail.
    const auto blocker = dir.Write("blocker", "a file where a folder should be");
    log::LogCapture capture;
    Database other(h.world, blocker / "Database.sqlite");
    DbStatus status = other.Connect();
    EXPECT_FALSE(status.ok());
    EXPECT_FALSE(other.IsConnected());
    // The reason is the status's, for the caller to report once; Connect itself logs nothing.
    EXPECT_NE(status.error().find("cannot create the folder"), std::string::npos) << status.error();
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    // Without a connection every operation reports failure instead of touching anything.
    EXPECT_FALSE(other.CharacterExists("Bob").ok());
    EXPECT_FALSE(other.TryLogin("alice", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
}

// The lists are compared element by element: a hook added, removed or moved needs its change here
// too. The order matters because the Initialize_ hooks add columns, whose position in the file
// follows from it.
TEST_F(SchemaTest, TheHookListsHoldTheMembersInDeclarationOrder) {
    HookRegistry& hooks = Hooks();
    using Names = std::vector<std::string>;
    EXPECT_EQ(hooks.MemberNames("Database", "Initialize_"),
              (Names{"Initialize_Respawn", "Initialize_Storage", "Initialize_Upgrade"}));
    EXPECT_EQ(hooks.MemberNames("Database", "Connect_"), (Names{"Connect_DailyRewards", "Connect_Storage"}));
    EXPECT_EQ(hooks.MemberNames("Database", "CharacterLoad_"),
              (Names{"CharacterLoad_DailyRewards", "CharacterLoad_Respawn", "CharacterLoad_StorageItems"}));
    EXPECT_EQ(hooks.MemberNames("Database", "CharacterSave_"),
              (Names{"CharacterSave_DailyRewards", "CharacterSave_StorageInfo", "CharacterSave_StorageItems"}));
}

TEST_F(SchemaTest, ConnectRunsTheInitializeHooksInOrderThenTheConnectHooks) {
    // The fixture's database is closed first, leaving an existing, current file for a second
    // Connect.
    db.reset();
    std::vector<std::string> statements;
    // Declared after the vector its observer fills, so it is destroyed first and the observer
    // cannot outlive what it writes to.
    Database again(h.world, file);
    // Set before Connect, or the statements of interest would be missed. The filter keeps those
    // that begin with ALTER TABLE and those that name one of the two hook tables; the rest of the
    // schema work is left out.
    again.SetStatementObserver([&](const std::string& sql) {
        if (sql.rfind("ALTER TABLE", 0) == 0 || sql.find("dailyRewards") != std::string::npos ||
            sql.find("character_storage") != std::string::npos)
            statements.push_back(sql);
    });
    log::LogCapture capture;
    ASSERT_TRUE(again.Connect().ok());
    // SQLite has no IF NOT EXISTS for adding a column, so these run at every start, even where the
    // column is already there.
    const std::vector<std::string> expected = {
        "ALTER TABLE characters ADD COLUMN respawn INTEGER default 0",
        "ALTER TABLE accounts ADD goldInStorage INT DEFAULT 0",
        "ALTER TABLE accounts ADD storageSize INT DEFAULT 0",
        "ALTER TABLE character_inventory ADD upgradeHoles INT DEFAULT 0",
        "ALTER TABLE character_inventory ADD upgrade INT DEFAULT 0",
        "ALTER TABLE character_inventory ADD upgradeInd TEXT DEFAULT ''",
        "ALTER TABLE character_equipment ADD upgradeHoles INT DEFAULT 0",
        "ALTER TABLE character_equipment ADD upgrade INT DEFAULT 0",
        "ALTER TABLE character_equipment ADD upgradeInd TEXT DEFAULT ''",
    };
    // Nine additions and at least three more statements, 12 in all, which keeps the indices 9 to
    // 11 below in range. More may follow, as other statements can name the same tables.
    ASSERT_GE(statements.size(), expected.size() + 3);
    EXPECT_EQ(std::vector<std::string>(statements.begin(), statements.begin() + 9), expected);
    EXPECT_NE(statements[9].find("CREATE TABLE IF NOT EXISTS character_dailyRewards"), std::string::npos);
    EXPECT_NE(statements[10].find("CREATE INDEX IF NOT EXISTS character_dailyRewardsIndex"), std::string::npos);
    EXPECT_NE(statements[11].find("CREATE TABLE IF NOT EXISTS character_storage"), std::string::npos);
    // On a current file every addition fails harmlessly, and quietly.
    EXPECT_EQ(capture.Count(spdlog::level::warn), 0u);
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
}

// The tables as a file of the previous version has them: no respawn, storage or upgrade columns, no
// daily-reward or storage tables, and the client's hash as the password.
const char* kOlderSchema = R"(
CREATE TABLE characters (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, account TEXT NOT NULL, class TEXT NOT NULL,
  x REAL NOT NULL, y REAL NOT NULL, z REAL NOT NULL, level INTEGER NOT NULL, health INTEGER NOT NULL,
  mana INTEGER NOT NULL, strength INTEGER NOT NULL, intelligence INTEGER NOT NULL, experience INTEGER NOT NULL,
  skillExperience INTEGER NOT NULL, gold INTEGER NOT NULL, coins INTEGER NOT NULL, online INTEGER NOT NULL,
  lastsaved DATETIME NOT NULL, deleted INTEGER NOT NULL);
CREATE INDEX characters_by_account ON characters (account);
CREATE TABLE character_inventory (character TEXT NOT NULL, slot INTEGER NOT NULL, name TEXT NOT NULL,
  amount INTEGER NOT NULL, summonedHealth INTEGER NOT NULL, summonedLevel INTEGER NOT NULL,
  summonedExperience INTEGER NOT NULL, PRIMARY KEY (character, slot));
CREATE TABLE character_equipment (character TEXT NOT NULL, slot INTEGER NOT NULL, name TEXT NOT NULL,
  amount INTEGER NOT NULL, PRIMARY KEY (character, slot));
CREATE TABLE character_skills (character TEXT NOT NULL, name TEXT NOT NULL, level INTEGER NOT NULL,
  castTimeEnd REAL NOT NULL, cooldownEnd REAL NOT NULL, PRIMARY KEY (character, name));
CREATE TABLE character_buffs (character TEXT NOT NULL, name TEXT NOT NULL, level INTEGER NOT NULL,
  buffTimeEnd REAL NOT NULL, PRIMARY KEY (character, name));
CREATE TABLE character_quests (character TEXT NOT NULL, name TEXT NOT NULL, progress INTEGER NOT NULL,
  completed INTEGER NOT NULL, PRIMARY KEY (character, name));
CREATE TABLE character_orders (orderid INTEGER PRIMARY KEY, character TEXT NOT NULL, coins INTEGER NOT NULL,
  processed INTEGER NOT NULL);
CREATE TABLE character_guild (character TEXT NOT NULL PRIMARY KEY, guild TEXT NOT NULL, rank INTEGER NOT NULL);
CREATE INDEX character_guild_by_guild ON character_guild (guild);
CREATE TABLE guild_info (name TEXT NOT NULL PRIMARY KEY, notice TEXT NOT NULL);
CREATE TABLE accounts (name TEXT NOT NULL PRIMARY KEY, password TEXT NOT NULL, created DATETIME NOT NULL,
  lastlogin DATETIME NOT NULL, banned INTEGER NOT NULL);
INSERT INTO accounts VALUES ('old', '0C60C80F961F0E71F3A9B524AF6012062FE037A6', '2019-05-01', '2019-05-01', 0);
INSERT INTO characters VALUES ('Veteran', 'old', 'Warrior', 20, 0, 20, 12, 300, 100, 4, 1, 50, 7, 999, 3, 0,
  '2019-05-01', 0);
INSERT INTO character_inventory VALUES ('Veteran', 2, 'Potion', 7, 0, 0, 0);
INSERT INTO character_equipment VALUES ('Veteran', 0, 'Sword', 1);
)";

// Takes an older file through the whole path: migrate, log in, load, save and load again. The
// later steps depend on the rows that kOlderSchema inserts.
TEST_F(SchemaTest, AFileOfTheOlderSchemaIsMigratedAndThenLoadsAndSaves) {
    // The connection has to be closed before the file is removed. Closing the last one also
    // normally clears away SQLite's -wal and -shm files, which must not be left beside the new
    // file.
    db.reset();
    std::filesystem::remove(file);
    const ShellResult made = Shell(kOlderSchema);
    ASSERT_EQ(made.exitCode, 0) << made.output;

    log::LogCapture capture;
    ASSERT_TRUE(Open());
    EXPECT_EQ(capture.Count(spdlog::level::err), 0u);
    const ShellResult schema = Shell(".schema\n");
    const auto tables = TablesIn(schema.output);
    // Looks up the listed tables only, and at() throws if one is missing. Comparing the vectors
    // also checks that the added columns ended up in the same order as in a new file.
    for (const auto& [table, columns] : kTables) EXPECT_EQ(tables.at(table), columns) << table;

    EXPECT_TRUE(db->TryLogin("old", "0C60C80F961F0E71F3A9B524AF6012062FE037A6"));
    auto p = Load("Veteran");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->level.get(), 12);
    EXPECT_EQ(p->gold(), 999);
    EXPECT_EQ(p->respawnLocation.get(), 0);  // the added column's default
    EXPECT_EQ(p->storageSize.get(), 0);
    EXPECT_EQ(p->inventory[2], Slot("Potion", 7));
    EXPECT_EQ(p->equipment[0], Slot("Sword", 1));

    // Sets values beyond name and amount, and the next line adds a reward to a table the older
    // file did not have, so that the round trip uses what the migration added.
    p->inventory.Set(2, Slot("Sword", 1, 3, 1, {4, 0, 0, 0, 0, 0, 0}));
    p->dailyRewards.Add({3, 0});
    ASSERT_TRUE(db->CharacterSave(*p, false).ok());
    auto back = Load("Veteran");
    ASSERT_TRUE(back);
    // The second Load builds a separate player from the file, so this compares stored data with
    // the one in memory.
    EXPECT_EQ(back->inventory[2], p->inventory[2]);
    EXPECT_EQ(back->dailyRewards.Count(), 1);
    SideConnection side(file);
    EXPECT_EQ(side.Value("PRAGMA integrity_check"), "ok");
    // The row was inserted with the bare hash, which the login above accepted; by now the stored
    // value has the new form. Fourteen characters are exactly the length of the prefix with its
    // dollar sign, and what follows is not compared.
    EXPECT_EQ(side.Value("SELECT substr(password, 1, 14) FROM accounts WHERE name='old'"), "pbkdf2-sha256$");
}

}  // namespace
}  // namespace dm::test
