#include "server/database_slots.h"

#include "engine/core/log.h"
#include "server/database_connection.h"
#include "world/player.h"

namespace dm {

ItemSlot BuildSlot(const ScriptableItem& definition, const StoredSlot& stored, bool keepSummoned) {
    Item item(definition);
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

}  // namespace dm
