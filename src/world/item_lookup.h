#pragma once
// Finding an item record's definition without the exception Item::data() throws for a missing one.
#include "content/item_records.h"
#include "content/scriptable_item.h"

namespace dm {

// The definition of `item`, or nullptr when the registry lacks it. Such a record is stale (its definition
// left the content): commands and checks treat it as nothing they can act on, rather than failing loudly
// in the middle of a game.
inline const ScriptableItem* FindItemDefinition(const Item& item) {
    const Registry<ScriptableItem>* items = ScriptableItem::dict();
    return items ? items->Find(item.hash) : nullptr;
}

// A slot is empty when its amount is 0 or below; the rest of an empty slot is stale.
inline bool IsEmptySlot(const ItemSlot& slot) { return slot.amount <= 0; }

}  // namespace dm
