#pragma once
// What the file holds for the characters a periodic save wrote, so that the next periodic save writes
// only the rows that differ (database*.cpp only).
//
// A row is kept here in the form it was written: items, skills, buffs and quests by their hash (the
// name written is the definition's), rune entries as the upgrade text lists them, remaining times as
// the single-precision values written. Two rows are the same when every written column is.
//
// The memory is only trusted while it is certainly true; anything in doubt is forgotten, and a list
// that is not known is deleted and written whole, as a save without this memory does:
//   - a transaction that rolls back or a save that fails forgets everything;
//   - a character is forgotten when it is loaded into the world and when it is saved offline, and its
//     account with it, so a character is written whole by its first periodic save and by its logout;
//   - a list whose rows share a key is never remembered (the file cannot hold it as it is).
// Outside writers are not seen: while a character is online its rows are the server's (docs/operations.md).
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/sync/sync_state.h"
#include "server/database/database_values.h"
#include "world/daily_reward_record.h"

namespace dm {

struct ItemSlot;
class Player;

// One item slot row of the inventory, equipment or storage (equipment writes no summoned values).
struct SlotRow {
    int32_t key = 0;  // the slot index
    int32_t item = 0;
    int32_t amount = 0;
    int32_t summonedHealth = 0;
    int32_t summonedLevel = 0;
    int64_t summonedExperience = 0;
    int32_t upgradeHoles = 0;
    int32_t upgrade = 0;
    // The entries the upgrade text lists; an upgrade above kMaxUpgrade lists more than fit, and such a
    // row is never taken for unchanged.
    std::array<int32_t, kMaxUpgrade> runes{};
    bool comparable = true;

    SlotRow(int32_t slotIndex, const ItemSlot& slot, bool withSummoned);
    bool operator==(const SlotRow& o) const {
        return comparable && o.comparable && key == o.key && item == o.item && amount == o.amount &&
               summonedHealth == o.summonedHealth && summonedLevel == o.summonedLevel &&
               summonedExperience == o.summonedExperience && upgradeHoles == o.upgradeHoles && upgrade == o.upgrade &&
               runes == o.runes;
    }
};

// Remaining times compare by their bits: the value written is exactly this float.
inline bool SameFloat(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

struct SkillRow {
    int32_t key = 0;  // the skill's hash
    int32_t level = 0;
    float castTimeRemaining = 0;
    float cooldownRemaining = 0;
    bool operator==(const SkillRow& o) const {
        return key == o.key && level == o.level && SameFloat(castTimeRemaining, o.castTimeRemaining) &&
               SameFloat(cooldownRemaining, o.cooldownRemaining);
    }
};

struct BuffRow {
    int32_t key = 0;  // the buff skill's hash
    int32_t level = 0;
    float buffTimeRemaining = 0;
    bool operator==(const BuffRow& o) const {
        return key == o.key && level == o.level && SameFloat(buffTimeRemaining, o.buffTimeRemaining);
    }
};

struct QuestRow {
    int32_t key = 0;  // the quest's hash
    int32_t progress = 0;
    bool completed = false;
    bool operator==(const QuestRow&) const = default;
};

// The rows the file holds for one list, in key order; none when they are not known.
template <typename Row>
using KnownRows = std::optional<std::vector<Row>>;

// The list, and its revision, that known rows were written from. While both are the same the list holds
// the same values, so its rows need not be built again to be compared: what a periodic save of a
// thousand characters on the game thread would otherwise spend most of its time on.
struct ListStamp {
    const void* list = nullptr;
    uint64_t revision = 0;
    bool operator==(const ListStamp&) const = default;
};
template <typename T>
ListStamp StampOf(const SyncList<T>& list) {
    return {&list, list.Revision()};
}

struct CharacterRows {
    KnownRows<SlotRow> inventory, equipment;
    KnownRows<SkillRow> skills;
    KnownRows<BuffRow> buffs;
    KnownRows<QuestRow> quests;
    ListStamp inventoryFrom, equipmentFrom, skillsFrom, buffsFrom, questsFrom;
};

struct AccountRows {
    std::optional<std::pair<int64_t, int32_t>> storageInfo;  // goldInStorage, storageSize
    KnownRows<SlotRow> storage;
    std::optional<std::vector<DailyRewardsStruct>> dailyRewards;  // no key: compared as a whole
    ListStamp storageFrom, dailyRewardsFrom;
};

bool SameNameIgnoringCase(const std::string& a, const std::string& b);

// Keyed by the exact text of the key column (the list tables compare names with letter case).
class SavedRows {
public:
    CharacterRows& Character(const std::string& name) { return characters_[name]; }
    AccountRows& Account(const std::string& account) { return accounts_[account]; }
    void Forget(const std::string& character, const std::string& account) {
        characters_.erase(character);
        accounts_.erase(account);
    }
    // Every character of that name without regard to letter case, as the characters table compares them.
    void ForgetCharacter(const std::string& character) {
        std::erase_if(characters_, [&](const auto& entry) { return SameNameIgnoringCase(entry.first, character); });
    }
    void ForgetAll() {
        characters_.clear();
        accounts_.clear();
    }
    bool Empty() const { return characters_.empty() && accounts_.empty(); }

private:
    std::unordered_map<std::string, CharacterRows> characters_;
    std::unordered_map<std::string, AccountRows> accounts_;
};

enum class Written {
    kYes,
    kLeftOut,  // the row cannot be named (its definition is gone): no row with its key is in the file
    kUnnamed,  // the file's row with this key cannot be named any more, so it cannot be replaced alone
};

// How one list's rows are written. `Write` writes a row that is new (`exists` false) or differs from the
// file's row with its key. `Remove` returns false when it cannot name the row's key (a definition that
// went since the row was written).
template <typename Row>
class RowWriter {
public:
    virtual ~RowWriter() = default;
    virtual void RemoveAll() = 0;
    virtual bool Remove(const Row& row) = 0;
    virtual Written Write(const Row& row, bool exists) = 0;
};

// Brings one list's rows in the file from `known` to `rows` (in list order): all of them deleted and
// written when `known` is none, else only the rows that are new, differ or went. Afterwards `known`
// holds what the file holds, in key order. A throw leaves `known` as it was; the caller forgets it.
template <typename Row>
void SaveRows(KnownRows<Row>& known, std::vector<Row> rows, RowWriter<Row>& writer) {
    const auto byKey = [](const Row& a, const Row& b) { return a.key < b.key; };
    const auto sameKey = [](const Row& a, const Row& b) { return a.key == b.key; };
    // Everything deleted and written again, in the order of `rows` (the list's, unless the walk below
    // sorted them first), as a save without this memory does.
    const auto whole = [&] {
        writer.RemoveAll();
        std::vector<Row> kept;
        kept.reserve(rows.size());
        for (Row& row : rows)
            if (writer.Write(row, false) == Written::kYes) kept.push_back(std::move(row));
        std::stable_sort(kept.begin(), kept.end(), byKey);
        if (std::adjacent_find(kept.begin(), kept.end(), sameKey) != kept.end())
            known.reset();
        else
            known = std::move(kept);
    };
    if (!known) return whole();
    // Slot lists come in key order already; the others are sorted in place (a periodic save walks a
    // thousand characters' lists on the game thread, so no copies).
    if (!std::is_sorted(rows.begin(), rows.end(), byKey)) std::sort(rows.begin(), rows.end(), byKey);
    if (std::adjacent_find(rows.begin(), rows.end(), sameKey) != rows.end()) return whole();

    // Both lists are in key order: one walk finds the new, the changed and the gone.
    const std::vector<Row>& before = *known;
    std::vector<size_t> leftOut;  // rows that cannot be named: not in the file
    size_t b = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        for (; b < before.size() && before[b].key < rows[i].key; ++b)
            if (!writer.Remove(before[b])) return whole();
        const bool exists = b < before.size() && before[b].key == rows[i].key;
        if (exists && before[b] == rows[i]) {
            ++b;
            continue;
        }
        const Written result = writer.Write(rows[i], exists);
        if (result == Written::kUnnamed) return whole();
        if (result == Written::kLeftOut) leftOut.push_back(i);
        if (exists) ++b;
    }
    for (; b < before.size(); ++b)
        if (!writer.Remove(before[b])) return whole();
    if (leftOut.empty()) {
        known = std::move(rows);
        return;
    }
    std::vector<Row> kept;
    kept.reserve(rows.size());
    for (size_t i = 0, skip = 0; i < rows.size(); ++i) {
        if (skip < leftOut.size() && leftOut[skip] == i) {
            ++skip;
            continue;
        }
        kept.push_back(std::move(rows[i]));
    }
    known = std::move(kept);
}

// SaveRows, unless the known rows were written from this very list at its current revision and they do
// not depend on the time (`timeless`: a remaining time of 0 stays 0, any other shrinks). `makeRows`
// builds the rows.
template <typename Row, typename MakeRows>
void SaveRowsOfList(KnownRows<Row>& known, ListStamp& writtenFrom, ListStamp list, bool timeless, MakeRows&& makeRows,
                    RowWriter<Row>& writer) {
    if (known && timeless && writtenFrom == list) return;
    SaveRows(known, makeRows(), writer);
    writtenFrom = known ? list : ListStamp{};
}

}  // namespace dm
