// Construction, Connect, and the schema with its migrations.
#include <sqlite3.h>

#include <system_error>

#include "engine/core/hooks.h"
#include "server/database/database_internal.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_writer.h"
#include "world/game_world.h"

namespace dm {

Database* Database::singleton_ = nullptr;

namespace {

// The base schema in creation order. Column order is part of the file's contract (positional inserts,
// reads by position), so a column is only ever added at the end of its table, by an "Initialize_" hook.
// The tables a save rewrites are WITHOUT ROWID: one b-tree keyed by the primary key instead of a table
// and an index of its key, which is most of the cost of a periodic save. (Tables that a file of an older
// version created keep their rowid; everything works the same on them, a little slower.)
constexpr const char* kBaseSchema[] = {
    "CREATE TABLE IF NOT EXISTS characters (name TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, account TEXT NOT NULL, "
    "class TEXT NOT NULL, x REAL NOT NULL, y REAL NOT NULL, z REAL NOT NULL, level INTEGER NOT NULL, "
    "health INTEGER NOT NULL, mana INTEGER NOT NULL, strength INTEGER NOT NULL, intelligence INTEGER NOT NULL, "
    "experience INTEGER NOT NULL, skillExperience INTEGER NOT NULL, gold INTEGER NOT NULL, coins INTEGER NOT NULL, "
    "online INTEGER NOT NULL, lastsaved DATETIME NOT NULL, deleted INTEGER NOT NULL, respawn INTEGER NOT NULL) WITHOUT "
    "ROWID",
    "CREATE INDEX IF NOT EXISTS characters_by_account ON characters (account)",
    "CREATE TABLE IF NOT EXISTS character_inventory (character TEXT NOT NULL, slot INTEGER NOT NULL, "
    "name TEXT NOT NULL, amount INTEGER NOT NULL, summonedHealth INTEGER NOT NULL, summonedLevel INTEGER NOT NULL, "
    "summonedExperience INTEGER NOT NULL, upgradeHoles INTEGER NOT NULL, upgrade INTEGER NOT NULL, "
    "upgradeInd TEXT NOT NULL, PRIMARY KEY (character, slot)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS character_equipment (character TEXT NOT NULL, slot INTEGER NOT NULL, "
    "name TEXT NOT NULL, amount INTEGER NOT NULL, upgradeHoles INTEGER NOT NULL, upgrade INTEGER NOT NULL, "
    "upgradeInd TEXT NOT NULL, PRIMARY KEY (character, slot)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS character_skills (character TEXT NOT NULL, name TEXT NOT NULL, "
    "level INTEGER NOT NULL, castTimeEnd REAL NOT NULL, cooldownEnd REAL NOT NULL, PRIMARY KEY (character, name)) "
    "WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS character_buffs (character TEXT NOT NULL, name TEXT NOT NULL, "
    "level INTEGER NOT NULL, buffTimeEnd REAL NOT NULL, PRIMARY KEY (character, name)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS character_quests (character TEXT NOT NULL, name TEXT NOT NULL, "
    "progress INTEGER NOT NULL, completed INTEGER NOT NULL, PRIMARY KEY (character, name)) WITHOUT ROWID",
    "CREATE TABLE IF NOT EXISTS character_orders (orderid INTEGER PRIMARY KEY, character TEXT NOT NULL, "
    "coins INTEGER NOT NULL, processed INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS character_guild (character TEXT NOT NULL PRIMARY KEY, guild TEXT NOT NULL, "
    "rank INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS character_guild_by_guild ON character_guild (guild)",
    "CREATE TABLE IF NOT EXISTS guild_info (name TEXT NOT NULL PRIMARY KEY, notice TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS accounts (name TEXT NOT NULL PRIMARY KEY, password TEXT NOT NULL, "
    "created DATETIME NOT NULL, lastlogin DATETIME NOT NULL, banned INTEGER NOT NULL, "
    "goldInStorage INTEGER NOT NULL, storageSize INTEGER NOT NULL)",
};

}  // namespace

std::filesystem::path Database::DefaultFile() { return std::filesystem::path("drossmoor-data") / "Database.sqlite"; }

Database::Database(GameWorld& world, std::filesystem::path databaseFile)
    : world_(world),
      databaseFile_(std::move(databaseFile)),
      savedRows_(std::make_unique<SavedRows>()),
      unknownAccount_(std::make_unique<AccountRows>()),
      guilds_(&world.guilds().guilds) {
    if (!singleton_) singleton_ = this;
    world.guilds().UseStore(this);
    RegisterDatabaseHooks();
}

Database::~Database() {
    Close();
    if (world_.guilds().store() == this) world_.guilds().UseStore(nullptr);
    if (singleton_ == this) singleton_ = nullptr;
}

db::Connection& Database::Sql() {
    if (!connection_) throw db::DatabaseError("the database is not connected");
    return *connection_;
}

void Database::SetStatementObserver(std::function<void(const std::string&)> observer) {
    observer_ = std::move(observer);
    if (connection_) connection_->SetStatementObserver(observer_);
}

DbStatus Database::Connect() {
    if (connection_) return {};
    // Not Guarded: every caller reports the reason in its own words, and a start that failed says it once.
    DbStatus status;
    try {
        OpenAndConfigure();
        TestWrite();
        CreateBaseSchema();
        InvokeHooks("Initialize_");
        InvokeHooks("Connect_");
        RehashLegacyPasswords();
        RememberFileIdentity();
        StartWriter();
    } catch (const std::exception& e) {
        status = DbStatus::Failed(e.what());
    }
    if (!status) {
        StopWriter();
        connection_.reset();
        lock_.Release();
    } else
        log::Info("database: {}", databaseFile_.string());
    return status;
}

void Database::Close() {
    // The writer's queue first: its saves go to the file before the lock does.
    StopWriter();
    connection_.reset();
    lock_.Release();
    savedRows_->ForgetAll();
}

void Database::ForgetSavedRows() { savedRows_->ForgetAll(); }

void Database::OpenAndConfigure() {
    const std::filesystem::path folder = databaseFile_.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) throw db::DatabaseError("cannot create the folder " + folder.string() + ": " + ec.message());
    }
    if (std::string refused = lock_.Acquire(databaseFile_); !refused.empty()) throw db::DatabaseError(refused);
    connection_ = std::make_unique<db::Connection>(databaseFile_);
    if (observer_) connection_->SetStatementObserver(observer_);
    // Whatever rolls back may have undone rows a periodic save remembers writing.
    connection_->SetRollbackObserver([this] { savedRows_->ForgetAll(); });
    // An outside writer (an operator's sqlite3 shell, a shop inserting coin orders) holds the lock for
    // a moment; wait for it rather than fail. Our own writes are one short transaction each.
    sqlite3_busy_timeout(connection_->handle(), kBusyTimeoutMs);
    // Write-ahead logging: readers and a backup see a consistent snapshot while we write, and a commit
    // costs one append to the log. NORMAL syncs at checkpoints only, which in this mode can lose the
    // last commits on a power cut but never corrupts the file.
    // Takes effect only while the file is still empty: fewer, larger pages for the rows a save rewrites.
    connection_->Exec("PRAGMA page_size=8192");
    auto mode = connection_->ExecuteScalar("PRAGMA journal_mode=WAL");
    if (!mode || !std::holds_alternative<std::string>(*mode) || std::get<std::string>(*mode) != "wal")
        throw db::DatabaseError("the file does not accept write-ahead logging (journal mode stays " +
                                (mode && std::holds_alternative<std::string>(*mode) ? std::get<std::string>(*mode)
                                                                                    : std::string("unknown")) +
                                ")");
    connection_->Exec("PRAGMA synchronous=NORMAL");
    // 64 MB: the pages a periodic save of a thousand characters touches stay in memory until the commit.
    connection_->Exec("PRAGMA cache_size=-65536");
}

void Database::CreateBaseSchema() {
    for (const char* sql : kBaseSchema) Sql().Exec(sql);
}

void Database::AddColumnIfMissing(const char* sql) {
    try {
        Sql().Exec(sql);
    } catch (const db::DatabaseError& e) {
        // A current file has the column already; that is the expected failure and says nothing. Any other
        // is ignored as well (the statement is an upgrade, never a requirement), but is worth a line.
        const std::string reason = e.what();
        if (reason.find("duplicate column name") == std::string::npos)
            log::Warning("database: ignored the failed column addition: {}", reason);
    }
}

void Database::InvokeHooks(const char* prefix) { Hooks().InvokeMany<Database>(kClassName, *this, prefix); }

void Database::InvokeHooks(const char* prefix, Player& player) {
    Hooks().InvokeMany<Database, Player&>(kClassName, *this, prefix, player);
}

void Database::InvokeHooks(const char* prefix, const Player& player) {
    Hooks().InvokeMany<Database, const Player&>(kClassName, *this, prefix, player);
}

}  // namespace dm
