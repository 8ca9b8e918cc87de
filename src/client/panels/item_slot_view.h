#pragma once
// How an item slot looks in every item panel: the item's image, its amount when above 1, "+" and the
// upgrade level when above 0, and the slot's tooltip; an empty slot shows nothing, an item this client's
// content lacks its placeholder (record_view.h).
#include <string>

#include "content/item_records.h"
#include "engine/ui/slots.h"

namespace dm {

void ShowItemSlot(ui::Slot& view, const ItemSlot& slot);

// The icon of a definition: its image, or its name while it has none (the renderer then draws a tile
// with the name's first letters), so that a filled slot never looks empty.
inline const std::string& IconOf(const std::string& image, const std::string& name) {
    return image.empty() ? name : image;
}

}  // namespace dm
