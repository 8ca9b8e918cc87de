/*
 * Converts item slots between their live form and their stored one. For a save, SlotRowsOf turns a
 * list into rows, SaveRows decides which of them to write, and SlotWriter records the statements,
 * going back to the live list for the item's name and upgrade text. BuildSlot goes the other way,
 * from stored columns to a slot.
 */
#include "server/database/database_slots.h"

#include "engine/core/log.h"
#include "server/database/database_connection.h"
#include "world/player/player.h"

namespace dm {

ItemSlot BuildSlot(const ScriptableItem& definition, const StoredSlot& stored, bool keepSummoned) {
    Item item(definition);
    // Otherwise the summoned values stay as Item(definition) set them, whatever `stored` holds.
    if (keepSummoned) {
        item.summonedHealth = stored.summonedHealth;
        item.summonedLevel = stored.summonedLevel;
        item.summonedExperience = stored.summonedExperience;
    }
    return ItemSlot(item, stored.amount, stored.upgradeHoles, stored.upgrade,
                    ReadUpgradeIndices(stored.upgradeInd, stored.upgrade));
}

const std::string* SlotItemName(const Registry<ScriptableItem>* items, const ItemSlot& slot, const Player& player,
                                const char* list, int32_t index) {
    // Without the registry every row would be left out and the character saved empty: fail instead, the
    // transaction rolls back and the rows stay as they were.
    if (!items) throw db::DatabaseError("the item definitions are unavailable; nothing was saved");
    const ScriptableItem* definition = items->Find(slot.item.hash);
    if (!definition) {
        log::Warning("CharacterSave: left out {} slot {} of {}: no item definition has the hash {}", list, index,
                     player.name(), slot.item.hash);
        return nullptr;
    }
    return &definition->Name();
}

// Keeps references to all its arguments, so the list, the table and the owner's name must outlive
// the writer. The registry may be null here; SlotItemName throws for it once a row is written.
SlotWriter::SlotWriter(SaveBatch& batch, const SlotTable& table, const SyncList<ItemSlot>& list,
                       const Player& player, const std::string& owner)
    : batch_(batch), table_(table), list_(list), player_(player), owner_(owner), items_(ScriptableItem::dict()) {}

void SlotWriter::RemoveAll() { batch_.Add(table_.removeAll).Bind(table_.owner, owner_); }

// The slot index is the key, so this cannot fail for want of a name as NamedRowWriter::Remove can.
bool SlotWriter::Remove(const SlotRow& row) {
    batch_.Add(table_.remove).Bind(table_.owner, owner_).Bind("@slot", row.key);
    return true;
}

void SlotWriter::BindRow(const SlotRow& row, const std::string& name, const std::string& runes) {
    batch_.Bind(table_.owner, owner_)
        .Bind("@slot", row.key)
        .Bind("@name", name)
        .Bind("@amount", row.amount)
        .Bind("@upgradeHoles", row.upgradeHoles)
        .Bind("@upgrade", row.upgrade)
        .Bind("@upgradeInd", runes);
    if (table_.summoned)
        batch_.Bind(table_.summonedHealth, row.summonedHealth)
            .Bind(table_.summonedLevel, row.summonedLevel)
            .Bind(table_.summonedExperience, row.summonedExperience);
}

Written SlotWriter::Write(const SlotRow& row, bool exists) {
    // `row.key` indexes the live list, so the rows must come from this same list, unchanged since
    // they were built.
    const ItemSlot& slot = list_[static_cast<size_t>(row.key)];
    const std::string* name = SlotItemName(items_, slot, player_, table_.list, row.key);
    if (!name) {
        // The file still has this slot's previous row. Deleting it makes kLeftOut true, and the
        // rest of the list need not be rewritten.
        if (exists) Remove(row);
        return Written::kLeftOut;
    }
    const std::string runes = UpgradeIndicesText(slot);
    if (exists)
        batch_.AddUpdateElseInsert(table_.update, table_.insert);
    else
        batch_.Add(table_.insert);
    BindRow(row, *name, runes);
    return Written::kYes;
}

std::vector<SlotRow> SlotRowsOf(const SyncList<ItemSlot>& list, bool withSummoned) {
    std::vector<SlotRow> rows;
    rows.reserve(list.size());
    // Empty slots are skipped but indices are kept: with slots 0 and 2 filled, the keys are 0 and
    // 2. A slot emptied since the last save is thus missing here, and SaveRows removes its row.
    for (int32_t i = 0; i < list.Count(); ++i)
        if (const ItemSlot& slot = list[static_cast<size_t>(i)]; slot.amount > 0)
            rows.emplace_back(i, slot, withSummoned);
    return rows;
}

}  // namespace dm
