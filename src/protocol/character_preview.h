#pragma once
// CharacterPreview: what the character list of the lobby shows of one character. The lobby fills it from
// the database; until the lobby exists this is its shape on the wire.
#include <string>
#include <vector>

#include "content/item_records.h"

namespace dm {

struct CharacterPreview {
    std::string name;
    std::string className;
    std::vector<ItemSlot> equipment;  // in equipment slot order; empty slots included

    bool operator==(const CharacterPreview&) const = default;
};

}  // namespace dm
