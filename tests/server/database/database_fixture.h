/*
 * Gives each test its own world, content and database file, so that what Database writes can be
 * checked without going through Database again. The constructor prepares content, ground and
 * clock, and SetUp then connects through Open. NewCharacter builds a player from a class template,
 * SaveNew and Load pass it through the shared db, and SideConnection or RunShell read the same
 * file independently. Content has to be loaded before Slot, SkillNamed or NewCharacter is used,
 * since they look definitions up by name.
 */
#pragma once
// A server world on flat ground with two start positions, a little content (items, skills, a buff,
// quests, two character classes), a Database on a real file in a temporary folder, and ways to look at
// that file from outside: a second SQLite connection and the sqlite3 shell.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "database_test_kinds.h"
#include "engine/core/log.h"
#include "engine/nav/nav_geometry.h"
#include "server/database/database.h"
#include "support/run_command.h"
#include "support/server_harness.h"
#include "support/temp_dir.h"
#include "world/character_template.h"
#include "world/player/player.h"

namespace dm::test {

// Paths map to the JSON text of each definition. Tests depend on these numbers: the Warrior's 30
// inventory slots, and Strike before Fireball, which makes Strike skills[0]. Health is 500 without
// the Shield buff, whose bonus the load tests need in order to go above that maximum.
inline const std::map<std::string, std::string> kDatabaseContent = {
    {"items/Potion.json", R"({"kind": "ScriptableItem", "maxStack": 50})"},
    {"items/Sword.json", R"({"kind": "ScriptableItem", "maxStack": 1})"},
    {"items/Rune.json", R"({"kind": "ScriptableItem", "maxStack": 10})"},
    {"skills/Strike.json", R"({"kind": "DbTestSkill", "maxLevel": 5, "learnDefault": true, "cooldown": 3})"},
    {"skills/Fireball.json", R"({"kind": "DbTestSkill", "maxLevel": 3, "castTime": 2})"},
    {"skills/Shield.json", R"({"kind": "DbTestBuff", "maxLevel": 4, "buffTime": 30, "bonusHealthMax": 100})"},
    {"quests/WolfHunt.json", R"({"kind": "DbTestQuest"})"},
    {"quests/Delivery.json", R"({"kind": "DbTestQuest"})"},
    {"templates/Warrior.json",
     R"({"kind": "Player", "maxLevel": 20, "healthMax": 500, "manaMax": 200, "inventorySize": 30,
         "skillTemplates": ["Strike", "Fireball"]})"},
    {"templates/Mage.json",
     R"({"kind": "Player", "maxLevel": 20, "inventorySize": 10,
         "equipmentInfo": [{"requiredCategory": "Staff"}, {"requiredCategory": "Robe"}]})"},
};

inline std::shared_ptr<Content> DatabaseTestContent(
    const std::map<std::string, std::string>& files = kDatabaseContent) {
    // The kinds must be known before Content meets files that name them. The call is repeated for
    // each test, so registration has to bear being run again in one process.
    RegisterDatabaseTestKinds();
    auto source = std::make_shared<MemorySource>();
    for (const auto& [path, text] : files) source->Add(path, text);
    return std::make_shared<Content>(source);
}

// A second connection to the same file, as an outside tool would open it. Throws on any error.
class SideConnection {
public:
    // The timeout makes a statement wait for a lock held by the Database's writer instead of
    // failing at once; a test that wants the busy error can pass a small one. sqlite3_open creates
    // a missing file, so a wrong path tends to show up later as a missing table.
    explicit SideConnection(const std::filesystem::path& file, int busyTimeoutMs = 5000) {
        if (sqlite3_open(file.string().c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open failed");
        sqlite3_busy_timeout(db_, busyTimeoutMs);
    }
    // Rows finalizes its own statements. One prepared through handle() must be finalized by the
    // test before this, or sqlite3_close refuses to close.
    ~SideConnection() { sqlite3_close(db_); }
    // The object owns the raw handle, and a copy would close it a second time.
    SideConnection(const SideConnection&) = delete;
    SideConnection& operator=(const SideConnection&) = delete;

    void Exec(const std::string& sql) {
        char* message = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
            // The text belongs to SQLite, so it is copied before it is freed. sqlite3_free accepts
            // null.
            std::string reason = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            throw std::runtime_error(reason + " in: " + sql);
        }
    }
    // Every row, each column as text ("NULL" for NULL).
    std::vector<std::vector<std::string>> Rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        // Only the first statement in sql is compiled; anything after its semicolon is ignored.
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        std::vector<std::vector<std::string>> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The pointer is valid only until the next step, hence the copy into row. SQLite
                // converts numbers to text itself, so a REAL 12 reads as 12.0 and an INTEGER 12 as
                // 12.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                row.push_back(text ? text : "NULL");
            }
            rows.push_back(std::move(row));
        }
        // Finalizing comes before the check so that a failed step does not leak the statement; rc
        // still holds the result of the step.
        sqlite3_finalize(stmt);
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        return rows;
    }
    // The single value of a one-row, one-column query.
    std::string Value(const std::string& sql) {
        // No row at all is an error, but an aggregate such as group_concat over no rows still
        // yields one row, which comes back as the text NULL.
        auto rows = Rows(sql);
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error("not one value: " + sql);
        return rows[0][0];
    }
    // Borrowed: the connection keeps ownership and closes it.
    sqlite3* handle() { return db_; }

private:
    sqlite3* db_ = nullptr;
};

struct ShellResult {
    int exitCode = -1;
    std::string output;  // stdout and stderr
};

// Runs the sqlite3 shell on `file` with `script` on its standard input.
inline ShellResult RunShell(const TempDir& dir, const std::filesystem::path& file, const std::string& script) {
    // Shared by all tests of the process, so a second script in the same folder becomes
    // shell-2.sql and does not overwrite the first.
    static int counter = 0;
    const auto scriptFile = dir.Write("shell-" + std::to_string(++counter) + ".sql", script);
    // The option -bail stops at the first failing statement, and 2>&1 puts the shell's error text
    // into output. The quotes keep a path with spaces in one piece.
    const std::string command = "sqlite3 -batch -bail '" + file.string() + "' < '" + scriptFile.string() + "' 2>&1";
    const CommandRun run = RunCommand(command);
    return {run.status, run.output};
}

// A slot of the fixture's item `item`, as a load builds it.
inline ItemSlot Slot(const std::string& item, int32_t amount, int32_t holes = 0, int32_t upgrade = 0,
                     std::vector<int32_t> runes = std::vector<int32_t>(7, 0)) {
    // The item must exist in the loaded content, as the lookup is dereferenced unchecked. Runes
    // are seven entries padded with zeros, the shape a load restores: {3, 5, 0, 0, 0, 0, 0} is
    // stored as 3;5; and has to compare equal afterwards.
    return ItemSlot(Item(*ScriptableItem::dict()->FindByName(item)), amount, holes, upgrade, std::move(runes));
}
inline const ScriptableSkill& SkillNamed(const std::string& name) { return *ScriptableSkill::dict()->FindByName(name); }

class DatabaseTest : public ::testing::Test {
protected:
    DatabaseTest() : h(DatabaseTestContent()), file(dir.Path() / "data" / "Database.sqlite") {
        nav::NavGeometry ground;
        // A flat square of 120 by 120 units around the origin. Both start positions and the
        // default place of a new character lie inside it.
        ground.surfaces.push_back({"Meadow", {{-60, 0, -60}, {60, 0, -60}, {60, 0, 60}, {-60, 0, 60}}});
        EXPECT_TRUE(h.LoadNavigation(ground));
        h.world.startPositions() = {{{5, 0, 5}, ""}, {{50, 0, -50}, ""}};
        // Starting well above zero tells remaining seconds from absolute times: a cooldown ending
        // at 1002.5 has to be stored as 2.5.
        h.clock.Set(1000);
    }

    // A fatal failure here makes googletest skip the test body, so tests may use db without
    // checking it.
    void SetUp() override { ASSERT_TRUE(Open()); }

    // A fresh Database on the fixture's file, connected.
    bool Open() {
        // The old Database holds the file's lock until it is closed, so it goes before its
        // successor connects. Calling Open again thus acts as a server restart on the same file.
        db.reset();
        db = std::make_unique<Database>(h.world, file);
        return db->Connect().ok();
    }

    // The pointers are borrowed from the loaded content. With no templates loaded the list is
    // empty, and NewCharacter then throws.
    std::vector<const CharacterTemplate*> Classes() const {
        std::vector<const CharacterTemplate*> classes;
        if (const auto* templates = ObjectTemplate::dict())
            for (const auto& t : templates->All())
                if (const auto* c = dynamic_cast<const CharacterTemplate*>(t.get())) classes.push_back(c);
        return classes;
    }

    // A character as the lobby makes a new one: the class template's object with its empty lists.
    std::unique_ptr<Player> NewCharacter(const std::string& name, const std::string& account,
                                         const std::string& className = "Warrior", Vector3 at = {10, 0, 10}) {
        for (const CharacterTemplate* c : Classes()) {
            if (c->Name() != className) continue;
            std::unique_ptr<WorldObject> object = c->Create();
            // The cast relies on the class template creating a Player, as the kind Player does.
            // Ownership moves to the caller; the character is not added to the world here.
            auto player = std::unique_ptr<Player>(static_cast<Player*>(object.release()));
            player->SetName(name);
            player->account = account;
            // Every slot is filled with an empty record so that a test can Set any index below the
            // size.
            for (int32_t i = 0; i < player->inventorySize; ++i) player->inventory.Add(ItemSlot{});
            for (size_t i = 0; i < player->equipmentInfo.size(); ++i) player->equipment.Add(ItemSlot{});
            for (const auto& ref : player->skillTemplates) player->skills.Add(Skill(*ref.Get(), h.world.Now()));
            player->transform().SetPosition(at);
            return player;
        }
        throw std::runtime_error("no class " + className);
    }

    // Saves a new character with `configure` applied first.
    void SaveNew(const std::string& name, const std::string& account,
                 const std::function<void(Player&)>& configure = {}) {
        // A failed assertion leaves only this helper, not the calling test. The character is saved
        // as offline.
        auto p = NewCharacter(name, account);
        if (configure) configure(*p);
        ASSERT_TRUE(db->CharacterSave(*p, false).ok());
    }

    // A preview load leaves the online mark alone. A world load has it set by the writer thread,
    // so a test must Flush before reading it from the file.
    std::unique_ptr<Player> Load(const std::string& name, bool preview = false) {
        return db->CharacterLoad(name, Classes(), preview);
    }

    ShellResult Shell(const std::string& script) { return RunShell(dir, file, script); }

    // The order matters: file is built from dir, and destruction runs backwards, so db closes
    // while the world it refers to and the folder still exist.
    TempDir dir;
    ServerHarness h;
    std::filesystem::path file;
    std::unique_ptr<Database> db;
};

}  // namespace dm::test
