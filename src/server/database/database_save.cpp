// Character save: the character's row, its lists, its guild and, through the "CharacterSave_" hook
// members, the account's rows. CharacterSave writes every list whole (delete, then one insert per
// entry); CharacterSaveMany, the periodic save, writes each list against what the last periodic save
// wrote of it (database_saved_rows.h), so a character who stayed in the world costs only its changes.
// Every save is first recorded into a SaveBatch on the game thread; the batch runs at once on this
// connection (CharacterSave, CharacterSaveMany) or later on the writer's (database_queue.cpp).
#include <algorithm>

#include "content/quest_record.h"
#include "content/scriptable_quest.h"
#include "server/database/database_batch.h"
#include "server/database/database_internal.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_slots.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

namespace {

// The insert names no columns, so its values must stay in the table's column order.
// SlotWriter::BindRow binds one set of parameters whether the insert or the update is recorded, so
// each value has to appear in both under the same name. The `true` makes it bind the three
// summoned parameters as well.
constexpr SlotTable kInventory{
    "inventory",
    "DELETE FROM character_inventory WHERE character=@character",
    "DELETE FROM character_inventory WHERE character=@character AND slot=@slot",
    "INSERT INTO character_inventory VALUES (@character, @slot, @name, @amount, @summonedHealth, @summonedLevel, "
    "@summonedExperience, @upgradeHoles, @upgrade, @upgradeInd)",
    "UPDATE character_inventory SET name=@name, amount=@amount, summonedHealth=@summonedHealth, "
    "summonedLevel=@summonedLevel, summonedExperience=@summonedExperience, upgradeHoles=@upgradeHoles, "
    "upgrade=@upgrade, upgradeInd=@upgradeInd WHERE character=@character AND slot=@slot",
    "@character",
    true,
    "@summonedHealth",
    "@summonedLevel",
    "@summonedExperience"};

// `false` keeps BindRow from binding the summoned parameters, which neither statement here
// contains; the three names at the end only fill the struct. SaveEquipment builds its rows with
// `false` too, and the two must agree.
constexpr SlotTable kEquipment{
    "equipment",
    "DELETE FROM character_equipment WHERE character=@character",
    "DELETE FROM character_equipment WHERE character=@character AND slot=@slot",
    "INSERT INTO character_equipment VALUES (@character, @slot, @name, @amount, @upgradeHoles, @upgrade, "
    "@upgradeInd)",
    "UPDATE character_equipment SET name=@name, amount=@amount, upgradeHoles=@upgradeHoles, upgrade=@upgrade, "
    "upgradeInd=@upgradeInd WHERE character=@character AND slot=@slot",
    "@character",
    false,
    "@summonedHealth",
    "@summonedLevel",
    "@summonedExperience"};

// The tables whose rows are keyed by a definition's name: their statements and value columns.
struct SkillTable {
    using Row = SkillRow;
    static constexpr const char* kWhat = "skill";
    static constexpr const char* kDefinitions = "skill";
    static constexpr const char* kRemoveAll = "DELETE FROM character_skills WHERE character=@character";
    static constexpr const char* kRemove = "DELETE FROM character_skills WHERE character=@character AND name=@name";
    static constexpr const char* kInsert =
        "INSERT INTO character_skills VALUES (@character, @name, @level, @castTimeEnd, @cooldownEnd)";
    static constexpr const char* kUpdate =
        "UPDATE character_skills SET level=@level, castTimeEnd=@castTimeEnd, cooldownEnd=@cooldownEnd "
        "WHERE character=@character AND name=@name";
    static const Registry<ScriptableSkill>* Definitions() { return ScriptableSkill::dict(); }
    // Adds only the value columns, since NamedRowWriter::Write has bound the character and the
    // name already. The parameters ending in "End" receive the time still left, not a point in
    // time.
    static void BindValues(SaveBatch& s, const Row& row) {
        s.Bind("@level", row.level)
            .BindFloat("@castTimeEnd", row.castTimeRemaining)
            .BindFloat("@cooldownEnd", row.cooldownRemaining);
    }
};

struct BuffTable {
    using Row = BuffRow;
    static constexpr const char* kWhat = "buff";
    // Buffs are looked up among the skills, so the warning and the error speak of skill
    // definitions.
    static constexpr const char* kDefinitions = "skill";
    static constexpr const char* kRemoveAll = "DELETE FROM character_buffs WHERE character=@character";
    static constexpr const char* kRemove = "DELETE FROM character_buffs WHERE character=@character AND name=@name";
    static constexpr const char* kInsert =
        "INSERT INTO character_buffs VALUES (@character, @name, @level, @buffTimeEnd)";
    static constexpr const char* kUpdate =
        "UPDATE character_buffs SET level=@level, buffTimeEnd=@buffTimeEnd WHERE character=@character AND name=@name";
    static const Registry<ScriptableSkill>* Definitions() { return ScriptableSkill::dict(); }
    static void BindValues(SaveBatch& s, const Row& row) {
        s.Bind("@level", row.level).BindFloat("@buffTimeEnd", row.buffTimeRemaining);
    }
};

struct QuestTable {
    using Row = QuestRow;
    static constexpr const char* kWhat = "quest";
    static constexpr const char* kDefinitions = "quest";
    static constexpr const char* kRemoveAll = "DELETE FROM character_quests WHERE character=@character";
    static constexpr const char* kRemove = "DELETE FROM character_quests WHERE character=@character AND name=@name";
    static constexpr const char* kInsert =
        "INSERT INTO character_quests VALUES (@character, @name, @progress, @completed)";
    static constexpr const char* kUpdate =
        "UPDATE character_quests SET progress=@progress, completed=@completed WHERE character=@character AND "
        "name=@name";
    static const Registry<ScriptableQuest>* Definitions() { return ScriptableQuest::dict(); }
    static void BindValues(SaveBatch& s, const Row& row) {
        s.Bind("@progress", row.progress).Bind("@completed", row.completed);
    }
};

// Carries out what SaveRows decides for a list whose rows are named after a definition. Rows are
// compared by hash but the tables are keyed by name, so each single removal or write looks the
// name up first, and a hash without a definition leaves its row out of reach. `Table` supplies the
// statements, the registry and the value columns.
template <typename Table>
class NamedRowWriter final : public RowWriter<typename Table::Row> {
public:
    using Row = typename Table::Row;
    // A null registry is accepted here and only NameOf throws for it, so an empty list with no
    // single rows to remove can still be saved.
    NamedRowWriter(SaveBatch& batch, const Player& player)
        : batch_(batch), player_(player), definitions_(Table::Definitions()) {}

    void RemoveAll() override { batch_.Add(Table::kRemoveAll).Bind("@character", player_.name()); }

    // On false SaveRows falls back to RemoveAll and fresh inserts, which need no name for the old
    // row. Statements recorded before that stay in the batch, ahead of the full delete that
    // supersedes them.
    bool Remove(const Row& row) override {
        const std::string* name = NameOf(row);
        if (!name) return false;
        batch_.Add(Table::kRemove).Bind("@character", player_.name()).Bind("@name", *name);
        return true;
    }

    Written Write(const Row& row, bool exists) override {
        const std::string* name = NameOf(row);
        if (!name) {
            // No warning here: kUnnamed makes SaveRows rewrite the whole list, and it then calls
            // Write for this row again with `exists` false, which logs it and leaves it out.
            if (exists) return Written::kUnnamed;
            log::Warning("CharacterSave: left out a {} of {}: no {} definition has the hash {}", Table::kWhat,
                         player_.name(), Table::kDefinitions, row.key);
            return Written::kLeftOut;
        }
        if (exists)
            batch_.AddUpdateElseInsert(Table::kUpdate, Table::kInsert);
        else
            batch_.Add(Table::kInsert);
        // These bindings follow either form of the statement, so a table's update and insert must
        // share their parameter names.
        batch_.Bind("@character", player_.name()).Bind("@name", *name);
        Table::BindValues(batch_, row);
        return Written::kYes;
    }

private:
    // Null means that this one hash has no definition, which costs one row. A missing registry
    // would cost them all, so it throws, out through SaveRows to the code that started the save.
    const std::string* NameOf(const Row& row) const {
        // Without the registry every row would be left out and the character saved without them: fail
        // instead, the transaction rolls back and the rows stay as they were.
        if (!definitions_)
            throw db::DatabaseError(std::string("the ") + Table::kDefinitions +
                                    " definitions are unavailable; nothing was saved");
        const auto* definition = definitions_->Find(row.key);
        return definition ? &definition->Name() : nullptr;
    }

    SaveBatch& batch_;
    const Player& player_;
    decltype(Table::Definitions()) definitions_;
};

// A skill at level 0 gets no row: levels 2, 0 and 1 give two rows. One that was saved and then
// drops to 0 is absent from the new rows, so SaveRows removes its row. All times in the list are
// measured against the same `now`.
std::vector<SkillRow> SkillRowsOf(const Player& player, double now) {
    std::vector<SkillRow> rows;
    rows.reserve(player.skills.size());
    for (const Skill& skill : player.skills)
        if (skill.level > 0)
            rows.push_back({skill.hash, skill.level, skill.CastTimeRemaining(now), skill.CooldownRemaining(now)});
    return rows;
}

// The remaining time is part of the row, so a buff that is running down differs from its last
// saved row and is updated even when its hash and level are the same.
std::vector<BuffRow> BuffRowsOf(const Player& player, double now) {
    std::vector<BuffRow> rows;
    rows.reserve(player.buffs.size());
    for (const Buff& buff : player.buffs) rows.push_back({buff.hash, buff.level, buff.BuffTimeRemaining(now)});
    return rows;
}

// Nothing here depends on the clock, which is why SaveQuests can pass `true` for `timeless`.
std::vector<QuestRow> QuestRowsOf(const Player& player) {
    std::vector<QuestRow> rows;
    rows.reserve(player.quests.size());
    for (const Quest& quest : player.quests) rows.push_back({quest.hash, quest.progress, quest.completed});
    return rows;
}

// Marks the save in progress as periodic for the hook members, until it ends however it ends.
class SavingScope {
public:
    SavingScope(bool& flag, bool value) : flag_(flag) { flag_ = value; }
    // Resets to false, not to the value found at the start, so two of these must not be nested on
    // one flag.
    ~SavingScope() { flag_ = false; }
    // A copy's destructor would clear the flag while the save is still going on.
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    bool& flag_;
};

}  // namespace

// Writes one character whole: `changedOnly` is false, so nothing remembered is consulted, and
// SaveCharacterRows forgets the character and its account. Its next periodic save is therefore a
// whole one too.
DbStatus Database::CharacterSave(const Player& player, bool online, bool useTransaction) {
    DbStatus status = Guarded("CharacterSave", [&] {
        SaveBatch batch;
        // Recording is finished before Run starts, so a throw in it, such as missing definitions,
        // leaves none of this batch written even when `useTransaction` is false.
        BuildSave(batch, [&] { SaveCharacterRows(player, online, false); });
        batch.Run(Sql(), useTransaction);
    });
    // Without a transaction of its own some rows may have been written: nothing remembered holds.
    if (!status) savedRows_->ForgetAll();
    return status;
}

// Records all players into one batch, so they are saved together or not at all: an exception over
// one character fails the save of the others as well. Null entries are skipped.
DbStatus Database::CharacterSaveMany(const std::vector<Player*>& players, bool online) {
    try {
        SaveBatch batch;
        BuildSave(batch, [&] {
            for (const Player* player : players)
                if (player) SaveCharacterRows(*player, online, true);
        });
        // By now SaveRows has already moved the remembered rows on to the new state, although
        // nothing has reached the file. A failure here would leave that memory ahead of the file,
        // and later saves would skip rows that were never written; hence the ForgetAll in the
        // handler.
        batch.Run(Sql());
        return {};
    } catch (const std::exception& e) {
        // The transaction has rolled back: the file holds the previous save of every one of them, and
        // the players in memory are untouched for the next interval, which writes them whole.
        savedRows_->ForgetAll();
        log::Error("CharacterSaveMany failed, nothing of {} player(s) was saved: {}", players.size(), e.what());
        return DbStatus::Failed(e.what());
    }
}

// Records everything for one character and runs nothing, so it needs a batch in progress (Batch
// throws without one). `changedOnly` selects the memory that the lists are compared with; the
// character's own row is written in full either way.
void Database::SaveCharacterRows(const Player& player, bool online, bool changedOnly) {
    SaveBatch& batch = Batch();
    const Vector3 at = player.position();
    // The values are positional, in the table's column order. The literal 0 is the eighteenth,
    // between @lastsaved and @respawn, so each save sets that column to 0 whatever it held before.
    batch
        .Add("INSERT OR REPLACE INTO characters VALUES (@name, @account, @class, @x, @y, @z, @level, @health, @mana, "
             "@strength, @intelligence, @experience, @skillExperience, @gold, @coins, @online, @lastsaved, 0, "
             "@respawn)")
        .Bind("@name", player.name())
        .Bind("@account", player.account)
        .Bind("@class", player.className)
        .BindFloat("@x", at.x)
        .BindFloat("@y", at.y)
        .BindFloat("@z", at.z)
        .Bind("@level", player.level.get())
        .Bind("@health", player.health())
        .Bind("@mana", player.mana())
        .Bind("@strength", player.strength.get())
        .Bind("@intelligence", player.intelligence.get())
        .Bind("@experience", player.experience())
        .Bind("@skillExperience", player.skillExperience.get())
        .Bind("@gold", player.gold())
        .Bind("@coins", player.coins.get())
        .Bind("@online", online)
        .Bind("@lastsaved", saveTime_)
        .Bind("@respawn", player.respawnLocation.get());
    batch.characters.push_back(player.name());
    batch.accounts.push_back(player.account);

    // With no list known in it, each one is deleted and written whole, and what SaveRows then
    // stores here is dropped on return. `*unknownAccount_` plays the same part for the account,
    // but it outlives the call and so has to be emptied first.
    CharacterRows unknown;
    // Creates an empty entry on the first periodic save, which makes that one whole. The reference
    // stays valid while other entries are added to the map but not once this one is erased, so the
    // Forget below has to come after the last use of `known` and `account`.
    CharacterRows& known = changedOnly ? savedRows_->Character(player.name()) : unknown;
    *unknownAccount_ = AccountRows{};
    const SavingScope scope(savingChangedOnly_, changedOnly);
    // Looked up once for the three account hooks (a periodic save does this a thousand times).
    AccountRows& account = changedOnly ? savedRows_->Account(player.account) : *unknownAccount_;
    // Clears the pointer on a throw as well. It may point into the remembered rows, and a stale
    // one would make AccountRowsFor hand out an erased entry or another player's account.
    struct AccountScope {
        AccountRows*& slot;
        ~AccountScope() { slot = nullptr; }
    } accountScope{savingAccount_};
    savingAccount_ = &account;
    SaveInventory(player, known);
    SaveEquipment(player, known);
    SaveSkills(player, known);
    SaveBuffs(player, known);
    SaveQuests(player, known);
    // A player without a guild has a null or blank name here, and no guild is written.
    const Guild& guild = player.guild.get();
    if (guild.name && !IsBlank(*guild.name)) WriteGuild(guild);
    // The hooks reach this save through members, not arguments: Batch() for the statements and
    // AccountRowsFor() for the account's rows. They must run while both scopes above are alive.
    InvokeHooks("CharacterSave_", player);
    // A whole save is not remembered, and a character leaving the world is forgotten: when it comes
    // back, its first periodic save writes everything.
    if (!changedOnly || !online) savedRows_->Forget(player.name(), player.account);
}

SaveBatch& Database::Batch() {
    if (!batch_) throw db::DatabaseError("a save statement outside of a save (a hook called directly?)");
    return *batch_;
}

// While SaveCharacterRows is running the account it looked up is returned and `player` is not
// examined. Otherwise the flag decides between the remembered rows and the empty stand-by.
AccountRows& Database::AccountRowsFor(const Player& player) {
    if (savingAccount_) return *savingAccount_;
    return savingChangedOnly_ ? savedRows_->Account(player.account) : *unknownAccount_;
}

// Slot rows do not depend on the clock, so `timeless` is true and an unchanged list is skipped by
// its stamp alone. The lambda runs only when rows are really needed.
void Database::SaveInventory(const Player& player, CharacterRows& known) {
    SlotWriter writer(Batch(), kInventory, player.inventory, player, player.name());
    SaveRowsOfList(
        known.inventory, known.inventoryFrom, StampOf(player.inventory), true,
        [&] { return SlotRowsOf(player.inventory, true); }, writer);
}

void Database::SaveEquipment(const Player& player, CharacterRows& known) {
    SlotWriter writer(Batch(), kEquipment, player.equipment, player, player.name());
    // The `false` leaves the summoned fields of each row at 0. With real values in them, a change
    // to a summoned value would count as a difference and cause an update that writes none of it.
    SaveRowsOfList(
        known.equipment, known.equipmentFrom, StampOf(player.equipment), true,
        [&] { return SlotRowsOf(player.equipment, false); }, writer);
}

void Database::SaveSkills(const Player& player, CharacterRows& known) {
    NamedRowWriter<SkillTable> writer(Batch(), player);
    // An unchanged list is not enough for skills: a cooldown saved with 3.5 left is smaller at the
    // next save although the revision is the same. Only when each saved time was 0 can the list be
    // skipped. An empty known list counts as timeless too.
    const bool timeless = known.skills && std::all_of(known.skills->begin(), known.skills->end(), [](const SkillRow& r) {
                              return r.castTimeRemaining == 0 && r.cooldownRemaining == 0;
                          });
    SaveRowsOfList(
        known.skills, known.skillsFrom, StampOf(player.skills), timeless,
        [&] { return SkillRowsOf(player, world_.Now()); }, writer);
}

void Database::SaveBuffs(const Player& player, CharacterRows& known) {
    NamedRowWriter<BuffTable> writer(Batch(), player);
    // Every buff has time left until it ends and leaves the list.
    const bool timeless = known.buffs && known.buffs->empty();
    SaveRowsOfList(
        known.buffs, known.buffsFrom, StampOf(player.buffs), timeless,
        [&] { return BuffRowsOf(player, world_.Now()); }, writer);
}

// Quests arrive in list order, not in key order; SaveRows sorts them by hash before it compares
// them with the known rows.
void Database::SaveQuests(const Player& player, CharacterRows& known) {
    NamedRowWriter<QuestTable> writer(Batch(), player);
    SaveRowsOfList(
        known.quests, known.questsFrom, StampOf(player.quests), true, [&] { return QuestRowsOf(player); }, writer);
}

}  // namespace dm
