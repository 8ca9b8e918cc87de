// The hook members of Database: the tables and columns that features added to the schema, and the
// account-wide rows (daily rewards, storage) that every character of an account shares. Storage and
// daily rewards are keyed by the player's account, not by the character.
#include "engine/core/hooks.h"
#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_slots.h"
#include "world/player/player.h"

namespace dm {

namespace {

// A larger stored size is damaged: honouring it would allocate that many slots.
constexpr int32_t kMaxStorageSlots = 10000;

// The INSERT names no columns, so its ten parameters must follow the column order of the CREATE
// TABLE in Connect_Storage. A column added to the table has to be added here too, in the INSERT
// and in the UPDATE. Account and slot are the key, so the UPDATE uses them only to find the row.
constexpr SlotTable kStorage{
    "storage",
    "DELETE FROM character_storage WHERE account=@account",
    "DELETE FROM character_storage WHERE account=@account AND slot=@slot",
    "INSERT INTO character_storage VALUES (@account, @slot, @name, @amount, @petHealth, @petLevel, @petExperience, "
    "@upgradeHoles, @upgrade, @upgradeInd)",
    "UPDATE character_storage SET name=@name, amount=@amount, petHealth=@petHealth, petLevel=@petLevel, "
    "petExperience=@petExperience, upgradeHoles=@upgradeHoles, upgrade=@upgrade, upgradeInd=@upgradeInd "
    "WHERE account=@account AND slot=@slot",
    "@account",
    true,
    "@petHealth",
    "@petLevel",
    "@petExperience"};

}  // namespace

// ---- daily rewards ----

void Database::Connect_DailyRewards() {
    // Runs on every connect and leaves an existing table as it is, so a change to this text does
    // not reach databases that already have the table.
    Sql().Exec(
        "CREATE TABLE IF NOT EXISTS character_dailyRewards (account TEXT NOT NULL, day INTEGER NOT NULL, "
        "get INTEGER NOT NULL)");
    // The index is not unique: it speeds up the lookup by account but does not stop two rows for
    // the same day.
    Sql().Exec("CREATE INDEX IF NOT EXISTS character_dailyRewardsIndex ON character_dailyRewards (account, day)");
}

// Reads by position: column 1 is the day, column 2 the get value. Rows are appended to the list
// without clearing it, so the player's list should be empty beforehand.
void Database::CharacterLoad_DailyRewards(Player& player) {
    db::Statement s = Sql().Prepare("SELECT * FROM character_dailyRewards WHERE account=@account");
    s.Bind("@account", player.account);
    while (s.Step()) player.dailyRewards.Add({NarrowToInt32(s.Int(1)), NarrowToInt32(s.Int(2))});
}

void Database::CharacterSave_DailyRewards(const Player& player) {
    // The table has no key, so the list is compared and written as a whole.
    AccountRows& account = AccountRowsFor(player);
    // What was last recorded for this account, shared by its characters. While it is unset, the
    // rows are written whatever the list holds.
    auto& known = account.dailyRewards;
    const ListStamp list = StampOf(player.dailyRewards);
    // An equal stamp settles it without comparing entries. If only the stamp differs and the
    // entries are the same, the new stamp is kept so that the next save takes the short way.
    if (known && (account.dailyRewardsFrom == list || *known == player.dailyRewards.Items())) {
        account.dailyRewardsFrom = list;
        return;
    }
    // Cleared before anything is recorded: if a statement below throws, the memory stays unset and
    // the next save writes the rows again instead of skipping them.
    known.reset();
    SaveBatch& batch = Batch();
    batch.Add("DELETE FROM character_dailyRewards WHERE account=@account").Bind("@account", player.account);
    for (const DailyRewardsStruct& entry : player.dailyRewards)
        batch.Add("INSERT INTO character_dailyRewards VALUES (@account, @day, @get)")
            .Bind("@account", player.account)
            .Bind("@day", entry.day)
            .Bind("@get", entry.get);
    // This describes rows that are recorded but not yet in the file. When a queued save cannot be
    // built, QueueSave and QueueSaveMany call ForgetAll, so the memory does not claim rows that
    // were never written.
    known = player.dailyRewards.Items();
    account.dailyRewardsFrom = list;
}

// ---- respawn ----

void Database::Initialize_Respawn() {
    AddColumnIfMissing("ALTER TABLE characters ADD COLUMN respawn INTEGER default 0");
}

// If the row is missing or the value is not an integer, player.respawnLocation keeps what it had.
void Database::CharacterLoad_Respawn(Player& player) {
    auto respawn = Sql().ExecuteScalar("SELECT respawn FROM characters WHERE name=@name", {{"@name", player.name()}});
    if (respawn && std::holds_alternative<int64_t>(*respawn))
        player.respawnLocation = NarrowToInt32(std::get<int64_t>(*respawn));
}

// ---- storage ----

void Database::Connect_Storage() {
    // One row per account and slot. WITHOUT ROWID stores the rows in key order, so the slots of an
    // account lie together.
    Sql().Exec(
        "CREATE TABLE IF NOT EXISTS character_storage (account varchar(30) NOT NULL, slot INTEGER NOT NULL, "
        "name TEXT NOT NULL, amount INTEGER NOT NULL, petHealth INTEGER NOT NULL, petLevel INTEGER NOT NULL, "
        "petExperience INTEGER NOT NULL, upgradeHoles INTEGER NOT NULL, upgrade INTEGER NOT NULL, upgradeInd TEXT, "
        "PRIMARY KEY (account, slot)) WITHOUT ROWID");
}

// Accounts from before these columns start with no gold and a size of 0, which gives them no slots
// on load.
void Database::Initialize_Storage() {
    AddColumnIfMissing("ALTER TABLE accounts ADD goldInStorage INT DEFAULT 0");
    AddColumnIfMissing("ALTER TABLE accounts ADD storageSize INT DEFAULT 0");
}

// Works in three steps that depend on each other: the size from the accounts row, that many empty
// slots, then the stored items put into them. Without an accounts row, the gold and size already
// in the player stay.
void Database::CharacterLoad_StorageItems(Player& player) {
    {
        db::Statement info = Sql().Prepare("SELECT goldInStorage, storageSize FROM accounts WHERE name=@name");
        info.Bind("@name", player.account);
        if (info.Step()) {
            // A negative stored amount is loaded as 0.
            player.goldInStorage = std::max<int64_t>(info.Int(0), 0);
            int32_t size = NarrowToInt32(info.Int(1));
            // The size is brought into range before any slot is made: 25000 becomes 10000 and -5
            // becomes 0, each with a warning.
            if (size < 0 || size > kMaxStorageSlots) {
                log::Warning("LoadStorage: storage size {} of account {} is out of range; using {}", size,
                             player.account, std::clamp(size, 0, kMaxStorageSlots));
                size = std::clamp(size, 0, kMaxStorageSlots);
            }
            player.storageSize = size;
        }
    }
    const int32_t size = player.storageSize;
    // One empty slot per position makes the list index equal the slot number, which the Set call
    // below relies on.
    for (int32_t i = 0; i < size; ++i) player.storage.Add(ItemSlot{});

    const auto* items = ScriptableItem::dict();
    db::Statement s = Sql().Prepare("SELECT * FROM character_storage WHERE account=@account");
    s.Bind("@account", player.account);
    while (s.Step()) {
        // Columns by position: 0 account, 1 slot, 2 name, 3 amount, 4 petHealth, 5 petLevel,
        // 6 petExperience, 7 upgradeHoles, 8 upgrade, 9 upgradeInd. Unknown items and slots beyond the
        // size are left out without a word, as the storage always was.
        const int64_t slot = s.Int(1);
        // Compared as 64-bit before the cast to 32-bit; otherwise a stored slot of 4294967297
        // would turn into slot 1. With a size of 20, slots 0 to 19 are accepted.
        if (slot < 0 || slot >= size) continue;
        const ScriptableItem* definition = items ? items->FindByName(s.Text(2)) : nullptr;
        if (!definition) continue;
        StoredSlot stored;
        stored.amount = NarrowToInt32(s.Int(3));
        stored.summonedHealth = NarrowToInt32(s.Int(4));
        stored.summonedLevel = NarrowToInt32(s.Int(5));
        // Experience stays 64-bit, unlike the neighbouring values, which are narrowed to 32-bit.
        stored.summonedExperience = s.Int(6);
        stored.upgradeHoles = NarrowToInt32(s.Int(7));
        stored.upgrade = NarrowToInt32(s.Int(8));
        stored.upgradeInd = s.Text(9);
        player.storage.Set(static_cast<int32_t>(slot), BuildSlot(*definition, stored, true));
    }
}

// Gold and size are compared as a pair with what was last recorded for the account, so a save in
// which neither changed adds no statement.
void Database::CharacterSave_StorageInfo(const Player& player) {
    auto& known = AccountRowsFor(player).storageInfo;
    const std::pair<int64_t, int32_t> info{player.goldInStorage.get(), player.storageSize.get()};
    if (known == info) return;
    Batch()
        .Add("UPDATE accounts SET goldInStorage = @goldInStorage, storageSize = @storageSize WHERE name=@name")
        .Bind("@goldInStorage", info.first)
        .Bind("@storageSize", info.second)
        .Bind("@name", player.account);
    // (The account row exists while a character of it is in the world: its login made it.)
    known = info;
}

// Rows are keyed by player.account, so characters of one account write the same set. SlotRowsOf is
// passed as a callable, and the rows are built only if SaveRowsOfList asks for them; the stamp is
// there to tell whether the list changed.
void Database::CharacterSave_StorageItems(const Player& player) {
    SlotWriter writer(Batch(), kStorage, player.storage, player, player.account);
    AccountRows& known = AccountRowsFor(player);
    SaveRowsOfList(
        known.storage, known.storageFrom, StampOf(player.storage), true,
        [&] { return SlotRowsOf(player.storage, true); }, writer);
}

// ---- upgrade ----

void Database::Initialize_Upgrade() {
    // Inventory and equipment get the same three columns, and rows that already exist take the
    // defaults. Both tables must stay alike here.
    AddColumnIfMissing("ALTER TABLE character_inventory ADD upgradeHoles INT DEFAULT 0");
    AddColumnIfMissing("ALTER TABLE character_inventory ADD upgrade INT DEFAULT 0");
    AddColumnIfMissing("ALTER TABLE character_inventory ADD upgradeInd TEXT DEFAULT ''");
    AddColumnIfMissing("ALTER TABLE character_equipment ADD upgradeHoles INT DEFAULT 0");
    AddColumnIfMissing("ALTER TABLE character_equipment ADD upgrade INT DEFAULT 0");
    AddColumnIfMissing("ALTER TABLE character_equipment ADD upgradeInd TEXT DEFAULT ''");
}

// ---- registration ----

void RegisterDatabaseHooks() {
    // The second argument is the prefix that groups the hooks, and the third is the member's full
    // name. The prefix also decides the signature: Connect_ and Initialize_ take only the
    // Database, CharacterLoad_ takes a Player it may change, and CharacterSave_ takes a const one.
    HookRegistry& hooks = Hooks();
    const std::string c = Database::kClassName;
    // In the order the members are declared; each list keeps it.
    hooks.Register<Database>(c, "Connect_", "Connect_DailyRewards", [](Database& d) { d.Connect_DailyRewards(); });
    hooks.Register<Database, Player&>(c, "CharacterLoad_", "CharacterLoad_DailyRewards",
                                      [](Database& d, Player& p) { d.CharacterLoad_DailyRewards(p); });
    hooks.Register<Database, const Player&>(c, "CharacterSave_", "CharacterSave_DailyRewards",
                                            [](Database& d, const Player& p) { d.CharacterSave_DailyRewards(p); });
    hooks.Register<Database>(c, "Initialize_", "Initialize_Respawn", [](Database& d) { d.Initialize_Respawn(); });
    hooks.Register<Database, Player&>(c, "CharacterLoad_", "CharacterLoad_Respawn",
                                      [](Database& d, Player& p) { d.CharacterLoad_Respawn(p); });
    hooks.Register<Database>(c, "Connect_", "Connect_Storage", [](Database& d) { d.Connect_Storage(); });
    hooks.Register<Database>(c, "Initialize_", "Initialize_Storage", [](Database& d) { d.Initialize_Storage(); });
    // Within the CharacterLoad_ list this comes after daily rewards and respawn, and none of the
    // three reads what another has loaded.
    hooks.Register<Database, Player&>(c, "CharacterLoad_", "CharacterLoad_StorageItems",
                                      [](Database& d, Player& p) { d.CharacterLoad_StorageItems(p); });
    // The account's gold and size are recorded before its item rows, because this hook is
    // registered ahead of CharacterSave_StorageItems.
    hooks.Register<Database, const Player&>(c, "CharacterSave_", "CharacterSave_StorageInfo",
                                            [](Database& d, const Player& p) { d.CharacterSave_StorageInfo(p); });
    hooks.Register<Database, const Player&>(c, "CharacterSave_", "CharacterSave_StorageItems",
                                            [](Database& d, const Player& p) { d.CharacterSave_StorageItems(p); });
    // Upgrade needs only its columns from here; in the storage table the same three values are
    // part of the CREATE TABLE.
    hooks.Register<Database>(c, "Initialize_", "Initialize_Upgrade", [](Database& d) { d.Initialize_Upgrade(); });
}

}  // namespace dm
