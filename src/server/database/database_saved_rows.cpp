/*
 * Compares names and copies item slots into the flat rows that SaveRows compares between saves.
 */
#include "server/database/database_saved_rows.h"

#include <cctype>

#include "content/item_records.h"

namespace dm {

// Names of different length are unequal: "Bob" matches "bOB" but not "Bobby".
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    // NOCASE folds ASCII letters only.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // tolower is undefined for negative values other than EOF, which a plain char above 127
        // can be.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

SlotRow::SlotRow(int32_t slotIndex, const ItemSlot& slot, bool withSummoned)
    : key(slotIndex),
      item(slot.item.hash),
      amount(slot.amount),
      upgradeHoles(slot.upgradeHoles),
      upgrade(slot.upgrade),
      comparable(slot.upgrade <= kMaxUpgrade) {
    if (withSummoned) {
        summonedHealth = slot.item.summonedHealth;
        summonedLevel = slot.item.summonedLevel;
        summonedExperience = slot.item.summonedExperience;
    }
    // The entries UpgradeIndicesText writes: the first `upgrade` ones, 0 where the array has none.
    const std::vector<int32_t>* entries = slot.upgradeIND ? &*slot.upgradeIND : nullptr;
    // A negative upgrade lists nothing, and one above kMaxUpgrade stops at the array's end. With
    // upgrade 2 and a single entry 5, the runes begin 5, 0.
    const int32_t listed = std::clamp(slot.upgrade, 0, kMaxUpgrade);
    for (int32_t k = 0; k < listed; ++k)
        if (entries && k < static_cast<int32_t>(entries->size())) runes[static_cast<size_t>(k)] = (*entries)[k];
}

}  // namespace dm
