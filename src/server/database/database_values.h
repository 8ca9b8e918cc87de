#pragma once
// How values of the game are written into columns and read back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/item_records.h"

namespace dm {

// The upgradeInd column: the first `upgrade` entries of the slot's upgrade indices, each in decimal and
// followed by ";" (upgrade 2 with entries 3 and 5 gives "3;5;", upgrade 0 the empty text). An entry the
// array lacks is written as 0.
std::string UpgradeIndicesText(const ItemSlot& slot);

// Reads the column back into an array of kMaxUpgrade entries, all 0 but the first `upgrade` ones, each
// taken as the number before the next ";". Whatever cannot be read (too few entries, no digits, an
// upgrade above the array) leaves zeros: a damaged row loses runes, never the item.
std::vector<int32_t> ReadUpgradeIndices(std::string_view text, int32_t upgrade);

// Current UTC date and time as SQLite writes it ("2024-05-17 09:30:00"), for the DATETIME columns.
std::string UtcNowText();

// A stored INTEGER narrowed to a 32-bit field; out-of-range values saturate instead of wrapping.
int32_t NarrowToInt32(int64_t value);

// True when the text is empty or nothing but white space.
bool IsBlank(std::string_view text);

}  // namespace dm
