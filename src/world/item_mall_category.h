#pragma once
// One button of the item mall window: its label and the items it offers, in display order. The unlock
// command addresses an item by (category index, item index).
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/scriptable_item.h"

namespace dm {

struct ItemMallCategory {
    std::string category;
    std::vector<DefinitionRef<ScriptableItem>> items;
};

}  // namespace dm
