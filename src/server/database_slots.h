#pragma once
// Item slots to rows and back, shared by the inventory, equipment and storage (database*.cpp only).
#include <cstdint>
#include <string>

#include "content/content.h"
#include "content/item_records.h"
#include "server/database_values.h"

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

}  // namespace dm
