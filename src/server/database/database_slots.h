#pragma once
// Item slots to rows and back, shared by the inventory, equipment and storage (database*.cpp only).
#include <cstdint>
#include <string>


#include "content/content.h"
#include "content/item_records.h"
#include "engine/sync/sync_state.h"
#include "server/database/database_batch.h"
#include "server/database/database_connection.h"
#include "server/database/database_saved_rows.h"
#include "server/database/database_values.h"

namespace dm {

class Player;

// The columns of one stored slot, whichever table it came from.
struct StoredSlot {
    int32_t amount = 0;
    int32_t summonedHealth = 0;
    int32_t summonedLevel = 0;
    int64_t summonedExperience = 0;
    int32_t upgradeHoles = 0;
    int32_t upgrade = 0;
    std::string upgradeInd;
};

// Item(definition), with the stored summoned values when `keepSummoned` (equipment keeps none), in a
// slot with the stored amount and upgrade data.
ItemSlot BuildSlot(const ScriptableItem& definition, const StoredSlot& stored, bool keepSummoned);

// The definition name of a slot's item, or nullptr (with a warning) when no definition has its hash:
// such a slot cannot be named in a row, and is left out rather than fail the save of everything else.
const std::string* SlotItemName(const Registry<ScriptableItem>* items, const ItemSlot& slot, const Player& player,
                                const char* list, int32_t index);

// The statements of one item slot table. The insert is the table's positional one; the update and
// the deletes use the same parameter names, the key being the owner and "@slot".
struct SlotTable {
    const char* list;  // in warnings: "inventory"
    const char* removeAll;
    const char* remove;
    const char* insert;
    const char* update;
    db::ParamName owner;
    bool summoned;  // equipment keeps no summoned values
    db::ParamName summonedHealth, summonedLevel, summonedExperience;
};

// Records the rows of one item slot list into a batch (SaveRows). A slot's row is updated where the
// file has one; an update that finds no row (an outside tool deleted it) becomes an insert.
class SlotWriter final : public RowWriter<SlotRow> {
public:
    SlotWriter(SaveBatch& batch, const SlotTable& table, const SyncList<ItemSlot>& list, const Player& player,
               const std::string& owner);
    void RemoveAll() override;
    bool Remove(const SlotRow& row) override;
    Written Write(const SlotRow& row, bool exists) override;

private:
    void BindRow(const SlotRow& row, const std::string& name, const std::string& runes);

    SaveBatch& batch_;
    const SlotTable& table_;
    const SyncList<ItemSlot>& list_;
    const Player& player_;
    const std::string& owner_;
    const Registry<ScriptableItem>* items_;
};

// The rows of a list's non-empty slots, in slot order.
std::vector<SlotRow> SlotRowsOf(const SyncList<ItemSlot>& list, bool withSummoned);

}  // namespace dm
