#pragma once
// Database: the only code that touches the server's SQLite file. It owns the connections, creates and
// migrates the schema, and offers one operation per login, load, save or query. It is used from the
// server's main thread (the game thread) only.
//
// Two connections: the game thread's, on which the lobby's operations (login, the character list, the
// load into the world, creation, deletion) and the synchronous saves run and complete before returning;
// and the writer thread's (database_writer.h), which commits the queued saves (QueueSave, QueueSaveMany:
// the periodic save, a logout, the stop) while the game goes on. A queued save is recorded on the game
// thread from the rows it compares, so the writer never looks at a player; it is committed in order and
// tried again until it is (docs/operations.md).
//
// The file is a public contract: operators and shops read and write it with their own tools (the
// sqlite3 shell among them) while the server runs, so it is kept in write-ahead-log mode with a busy
// timeout and every write of ours is short (docs/operations.md). Tables and columns keep their order:
// rows are written with positional INSERT ... VALUES and some are read by column position.
//
// Records are stored by definition name, never by hash, and rebuilt through the registries on load;
// cast, cooldown and buff times are stored as the seconds that remained when saving.
//
// Operations report failures to their caller (DbStatus, DbResult, or false / nullptr where the answer
// is a yes-or-no or an object) after logging the reason once. A failed save rolls its transaction back
// and changes nothing in memory, so the next save writes the same players again.
//
//   database.cpp             construction, Connect, the schema and its migrations
//   database_accounts.cpp    login and the stored password
//   database_characters.cpp  character queries and load
//   database_save.cpp        character save, whole or only what changed, recorded into a batch
//   database_batch.h         the statements of a save, recorded to run later on any connection
//   database_queue.cpp       the writer thread's side: queued saves and what became of them
//   database_writer.h        the writer thread
//   database_lock.h          the lock that keeps a second server off the file
//   database_saved_rows.h    what a periodic save remembers of the rows it wrote
//   database_guilds.cpp      guild rows and coin orders
//   database_coin_orders.cpp coin orders through the writer thread
//   database_new_character.cpp  the account's rows for a character made in the lobby
//   database_hooks.cpp       the hook members (daily rewards, respawn, storage, upgrade) and their registration
//   database_file_watch.cpp  the checks that the file is writable and still the one at the path
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "server/database/database_lock.h"
#include "server/database/database_result.h"
#include "world/guild_record.h"
#include "world/guild_system.h"

namespace dm {

class CharacterTemplate;
class GameWorld;
class DatabaseWriter;
struct DatabaseWriterEvent;
class Player;
class SaveBatch;
class SavedRows;
struct AccountRows;
struct CharacterRows;
struct ItemSlot;

namespace db {
class Connection;
class Statement;
}  // namespace db

// The database is the guild system's store: GuildStore's writes go through the writer thread, after the
// saves queued before them, so a save recorded earlier never brings back rows a later change removed.
class Database : public GuildStore {
public:
    // The class name of its hook lists.
    static constexpr char kClassName[] = "Database";
    // ./drossmoor-data/Database.sqlite, relative to the working folder.
    static std::filesystem::path DefaultFile();
    // How long a statement waits for an outside writer's lock before it fails.
    static constexpr int kBusyTimeoutMs = 1000;
    // The pause before the writer tries a failed save again.
    static constexpr std::chrono::milliseconds kRetryDelay{500};

    // `world` gives the network time, the navigation mesh, the start positions and the online players.
    // The first Database created becomes the singleton. Registers the hook members (once per process).
    // Becomes the store of the world's guild system and takes its registry.
    explicit Database(GameWorld& world, std::filesystem::path databaseFile = DefaultFile());
    ~Database() override;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    static Database* singleton() { return singleton_; }
    const std::filesystem::path& databaseFile() const { return databaseFile_; }

    // Creates the folder when missing, takes the lock beside the file (database_lock.h: a second server
    // on the same file fails here, with the holder named), opens the file (made when missing), sets the
    // journal mode, creates the tables that are missing, runs the "Initialize_" hooks (column additions,
    // the only statements whose errors are ignored) and the "Connect_" hooks, rehashes legacy passwords
    // and starts the writer thread. Connecting again while connected does nothing. The failure is not logged
    // here: the caller reports it, once.
    DbStatus Connect();
    bool IsConnected() const { return connection_ != nullptr; }
    // (Connect also makes a test write, in a transaction: a file it cannot write to, read-only, on a
    // full disk, refuses the start with SQLite's reason, not the first login.)
    // Stops the writer (saves it has not committed are dropped, their `done` told so), closes the
    // connections (the destructor does too): the write-ahead log is folded into the file and the lock
    // released.
    void Close();

    // ---- accounts (database_accounts.cpp) ----
    // Registers an unknown account at its first login. True when the account exists with this password
    // and is not banned. Blank input is false without touching the file; so is any failure (logged). The
    // update of `lastlogin` (and of a legacy password's hash) is queued for the writer thread.
    bool TryLogin(const std::string& account, const std::string& password);
    // The same, telling a failure of the database (it did not answer, or could not register the account)
    // from a refused login (false).
    // `banned`, when given, is set when the password was right but the account is banned.
    DbResult<bool> CheckLogin(const std::string& account, const std::string& password, bool* banned = nullptr);
    // Sets or clears the account's ban (an operator's command; the next login is refused); false when
    // there is no such account.
    DbResult<bool> SetAccountBanned(const std::string& account, bool banned);
    // The account is registered (banned or not): a login for it registers nothing.
    DbResult<bool> AccountExists(const std::string& account);

    // ---- characters (database_characters.cpp) ----
    // Deleted characters count: their names stay taken. Names are compared without letter case.
    DbResult<bool> CharacterExists(const std::string& characterName);
    // Marks the character deleted; nothing else is removed.
    DbStatus CharacterDelete(const std::string& characterName);
    // Names of the account's characters that are not deleted, in the file's order.
    DbResult<std::vector<std::string>> CharactersForAccount(const std::string& account);
    // A new player object (in no world yet) made from the class template named in the row, with
    // everything the character carries; nullptr when the name is unknown or deleted, the class has no
    // template, or reading failed (logged). Unless `isPreview`, the row is marked online (queued for the
    // writer thread).
    std::unique_ptr<Player> CharacterLoad(const std::string& characterName,
                                          const std::vector<const CharacterTemplate*>& classTemplates, bool isPreview);
    // Rewrites the character's row and every list it carries, its guild and the account's storage and
    // daily rewards. With `useTransaction` all of it commits at once or not at all.
    DbStatus CharacterSave(const Player& player, bool online, bool useTransaction = true);
    // Saves every player in one transaction: all or none. The file ends up as if each were saved with
    // CharacterSave, but of a character that stayed in the world since the last periodic save wrote it,
    // only the list rows that changed are written (its own row, its guild and the account's storage info
    // always are); everything the database does not know for certain is rewritten whole.
    DbStatus CharacterSaveMany(const std::vector<Player*>& players, bool online);
    // (These two run on this thread's connection at once: the game uses them only for a character
    // without queued saves, a new one; its periodic, logout and stop saves are queued below.)

    // ---- queued saves (database_queue.cpp) ----
    // Called on the game thread once a queued save is in the file, or failed when the database closed
    // before it could be written.
    using SaveDone = std::function<void(const DbStatus&)>;
    // Record the save as CharacterSaveMany and CharacterSave (whole, in its own transaction) write it
    // and hand it to the writer thread; they return at once, without touching SQLite. A save that fails
    // in the writer is tried again until it is committed; saves are committed in the order they were
    // queued. The status is a failure only when nothing was queued: not connected, or the save could not
    // be recorded (a definition registry is missing; logged).
    DbStatus QueueSaveMany(const std::vector<Player*>& players, bool online, SaveDone done = {});
    DbStatus QueueSave(const Player& player, bool online, SaveDone done = {});
    // Logs what the writer did and runs the `done` of the saves it finished. Call it every frame.
    void Poll();
    // Waits up to `timeout` for every queued save to be committed, polling meanwhile; the characters
    // whose saves are still not in the file (none when all are).
    std::vector<std::string> Flush(std::chrono::steady_clock::duration timeout);
    // True while a queued save of a character of this account is not committed: the account's rows in
    // the file are older than the game's, and a load or a synchronous save of them must wait.
    bool HasQueuedSaves(const std::string& account) const;
    // Queued saves not committed yet.
    size_t QueuedSaves() const;
    // The writer's last attempt failed and it is trying again (a full disk, a lock held too long).
    bool SavesFailing() const { return writerFailing_; }

    // Loads the account-wide rows (storage and daily rewards) into a character that is about to be saved
    // for the first time, so that its first save writes them back unchanged (database_new_character.cpp).
    DbStatus LoadAccountRows(Player& newCharacter);
    // Forgets what periodic saves wrote: the next one rewrites every list of every character.
    void ForgetSavedRows();

    // ---- the file (database_file_watch.cpp) ----
    // Whether the path still names the file this database holds open (the same device and inode) and
    // that file and its folder are writable; the failure tells what is wrong, naming the file. Saves into
    // a file that was deleted or replaced would go nowhere anyone can read.
    DbStatus CheckFile() const;
    // When the path no longer names the held file: connects again at the path. A missing file is first
    // made a copy of the held one (every account and character in it, the saves written so far
    // included); a file put there in its place is used as it is. Success when the database is on the
    // path's file afterwards (nothing done when it was already).
    DbStatus ReturnToPath();

    // ---- guilds and coin orders (database_guilds.cpp) ----
    DbResult<bool> GuildExists(const std::string& guild);
    // The stored guild: its notice and members in row order, online ones with their current level.
    DbResult<Guild> LoadGuild(const std::string& guildName);
    // Rewrites the guild's notice and member rows.
    DbStatus SaveGuild(const Guild& guild, bool useTransaction = true);
    DbStatus RemoveGuild(const std::string& guild);
    // GuildStore: the name test on this thread's connection (a failed read counts as taken); the writes
    // queued for the writer thread (on this thread's connection when the writer is not running).
    bool GuildNameTaken(const std::string& name) override;
    void DeleteGuildRows(const std::string& name) override;
    void StoreGuildRows(const Guild& guild) override;
    std::string StoredGuildOf(const std::string& character) override;
    std::optional<Guild> ReadStoredGuild(const std::string& name) override;
    // The coin amounts of the character's unprocessed orders, in row order, each marked processed. All
    // in one transaction, so an order is never marked without being handed back.
    DbResult<std::vector<int64_t>> GrabCharacterOrders(const std::string& characterName);

    // The same through the writer thread, for the game (database_coin_orders.cpp): the character's
    // unprocessed orders are looked up there; at a later Poll, when the character is still in the world,
    // their coins are added to its balance and one queued transaction marks them processed and writes the
    // new balance, so the file never has one without the other. `credited` runs with the orders' amounts,
    // in row order, once that is in the file. An order on its way is not credited again by a check that runs meanwhile.
    using CoinsCredited = std::function<void(const std::vector<int64_t>& amounts)>;
    DbStatus QueueCoinOrders(const std::string& characterName, CoinsCredited credited = {});

    // The world's guild registry, which a load takes a member's guild from.
    GuildRegistry& guilds() { return *guilds_; }

    // Called with the text of every statement as it starts (diagnostics and tests); empty to stop. Set it
    // before Connect to see the writer thread's statements too (called on that thread).
    void SetStatementObserver(std::function<void(const std::string&)> observer);

    // ---- hook members, in declaration order (database_hooks.cpp) ----
    // They throw db::DatabaseError on a failed statement: they run inside the operations above, which
    // catch it, roll back and report. The "CharacterSave_" ones record into the save being built. Call
    // them only through the hook lists.
    void Connect_DailyRewards();
    void CharacterLoad_DailyRewards(Player& player);
    void CharacterSave_DailyRewards(const Player& player);
    void Initialize_Respawn();
    void CharacterLoad_Respawn(Player& player);
    void Connect_Storage();
    void Initialize_Storage();
    void CharacterLoad_StorageItems(Player& player);
    void CharacterSave_StorageInfo(const Player& player);
    void CharacterSave_StorageItems(const Player& player);
    void Initialize_Upgrade();

private:
    db::Connection& Sql();
    // The save being recorded; throws outside of BuildSave.
    SaveBatch& Batch();
    // Runs `body` with `batch` as the save being recorded (database_internal.h).
    template <typename Body>
    void BuildSave(SaveBatch& batch, Body&& body);
    // Runs `body`; a DatabaseError is logged once as "<operation> failed: <reason>" and returned.
    template <typename Body>
    DbStatus Guarded(const char* operation, Body&& body);

    // database.cpp
    void OpenAndConfigure();
    void StartWriter();
    void CreateBaseSchema();
    // An "Initialize_" column addition: its error is expected on a current file and ignored.
    void AddColumnIfMissing(const char* sql);
    void InvokeHooks(const char* prefix);
    void InvokeHooks(const char* prefix, Player& player);
    void InvokeHooks(const char* prefix, const Player& player);

    // database_accounts.cpp
    void RehashLegacyPasswords();

    // database_file_watch.cpp: a write that commits, so that the start fails on a file that takes none;
    // the file's identity, for CheckFile.
    void TestWrite();
    void RememberFileIdentity();
    // Copies the held database into `target` with SQLite's backup.
    void CopyHeldInto(const std::filesystem::path& target);

    // database_characters.cpp
    void PlaceLoaded(Player& player, float x, float y, float z);
    void LoadInventory(Player& player);
    void LoadEquipment(Player& player);
    void LoadSkills(Player& player);
    void LoadBuffs(Player& player);
    void LoadQuests(Player& player);
    void LoadGuildOf(Player& player);

    // database_save.cpp. `changedOnly`: a periodic save, which writes the lists against what it remembers.
    void SaveCharacterRows(const Player& player, bool online, bool changedOnly);
    void SaveInventory(const Player& player, CharacterRows& known);
    void SaveEquipment(const Player& player, CharacterRows& known);
    void SaveSkills(const Player& player, CharacterRows& known);
    void SaveBuffs(const Player& player, CharacterRows& known);
    void SaveQuests(const Player& player, CharacterRows& known);
    // The account rows the "CharacterSave_" hooks write against: remembered ones in a periodic save,
    // else nothing known.
    AccountRows& AccountRowsFor(const Player& player);

    // database_guilds.cpp
    Guild ReadGuild(const std::string& guildName);
    void WriteGuild(const Guild& guild);

    // database_queue.cpp
    DbStatus Queue(const char* operation, std::unique_ptr<SaveBatch> batch, SaveDone done);
    void HandleWriterEvents(const std::vector<DatabaseWriterEvent>& events);
    void StopWriter();

    // database_coin_orders.cpp
    struct CoinOrder {
        int64_t id;
        int64_t coins;
    };
    void CreditCoinOrders(const std::string& characterName, const std::vector<CoinOrder>& found,
                          const CoinsCredited& credited);

    static Database* singleton_;

    GameWorld& world_;
    std::filesystem::path databaseFile_;
    DatabaseLock lock_;
    // The device and inode of the file opened at Connect.
    uint64_t fileDevice_ = 0;
    uint64_t fileInode_ = 0;
    std::unique_ptr<db::Connection> connection_;
    std::function<void(const std::string&)> observer_;
    // What periodic saves wrote, and the save in progress (for the hook members).
    std::unique_ptr<SavedRows> savedRows_;
    std::unique_ptr<AccountRows> unknownAccount_;
    bool savingChangedOnly_ = false;
    AccountRows* savingAccount_ = nullptr;  // the account rows of the character being recorded
    SaveBatch* batch_ = nullptr;
    std::string saveTime_;  // the lastsaved text of the save being recorded
    // The writer and what the game thread knows of the saves it holds.
    struct QueuedSave {
        std::vector<std::string> accounts;
        SaveDone done;
    };
    std::unique_ptr<DatabaseWriter> writer_;
    std::unordered_map<uint64_t, QueuedSave> queued_;
    std::unordered_map<std::string, int> queuedAccounts_;
    bool writerFailing_ = false;
    std::unordered_set<int64_t> ordersInFlight_;
    // The size of the last periodic save, to reserve for the next.
    struct BatchSize {
        size_t statements = 0, values = 0, textBytes = 0;
    } lastSaveMany_;
    GuildRegistry* guilds_;
};

// Fills the hook lists of class "Database" in declaration order: Initialize_Respawn, Initialize_Storage,
// Initialize_Upgrade; Connect_DailyRewards, Connect_Storage; CharacterLoad_DailyRewards,
// CharacterLoad_Respawn, CharacterLoad_StorageItems; CharacterSave_DailyRewards,
// CharacterSave_StorageInfo, CharacterSave_StorageItems. Repeating it changes nothing.
void RegisterDatabaseHooks();

}  // namespace dm
