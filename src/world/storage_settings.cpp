/*
 * Loads and checks the account storage's prices and limits, then answers how large a storage can
 * grow and what its next step costs. Read reports values the later arithmetic could not handle,
 * and both queries work from the step size and the price list. Current supplies built-in defaults
 * when the content has no entry.
 */
#include "world/storage_settings.h"

#include <limits>

#include "content/field_reader.h"

namespace dm {

const Registry<StorageSettings>* StorageSettings::dict() { return CurrentContent().Get<StorageSettings>(); }

const StorageSettings& StorageSettings::Current() {
    static const StorageSettings defaults;
    const auto* registry = dict();
    return registry && registry->Size() > 0 ? *registry->All().front() : defaults;
}

// The slot total is checked in 64 bits because MaxStorageSize multiplies in 32 and would overflow
// on an oversized list.
void StorageSettings::Read(FieldReader& r) {
    r.Read("BuyStoragePrice", BuyStoragePrice);
    r.Read("AmountPurchasedSlots", AmountPurchasedSlots);
    r.Read("autoEnterStorage", autoEnterStorage);
    r.Read("allowStorageGold", allowStorageGold);
    r.Read("maxGoldInStorage", maxGoldInStorage);
    r.Read("useSounds", useSounds);
    r.Read("useUpgradeAddon", useUpgradeAddon);
    r.Read("TimeForInfoText", TimeForInfoText);
    if (AmountPurchasedSlots < 1) r.Fail("AmountPurchasedSlots", "must be at least 1");
    for (size_t i = 0; i < BuyStoragePrice.size(); ++i)
        if (BuyStoragePrice[i] < 0)
            r.Fail("BuyStoragePrice[" + std::to_string(i) + "]", "must not be below 0");
    // The slot count is an int on the wire and in the file.
    if (AmountPurchasedSlots >= 1 &&
        static_cast<int64_t>(AmountPurchasedSlots) * static_cast<int64_t>(BuyStoragePrice.size()) >
            std::numeric_limits<int32_t>::max())
        r.Fail("BuyStoragePrice", "gives more slots than a storage can count");
    if (maxGoldInStorage < 0) r.Fail("maxGoldInStorage", "must not be below 0");
    // The file reads the storage gold back through 32 bits: a larger ceiling would lose gold there.
    if (maxGoldInStorage > kGoldCeilingLimit)
        r.Fail("maxGoldInStorage", "must not be above 2147483647, the largest storage gold the database keeps");
    // The negated comparison also catches NaN, which a plain `< 0` test would let through.
    if (!(TimeForInfoText >= 0)) r.Fail("TimeForInfoText", "must not be below 0");
}

int32_t StorageSettings::MaxStorageSize() const {
    return AmountPurchasedSlots * static_cast<int32_t>(BuyStoragePrice.size());
}

// Whole division turns slots into a step index: with 5 slots a step and 4 prices, 10 slots give
// index 2 and 20 give -1. The guard prevents a division by zero and keeps the index inside the
// list.
int64_t StorageSettings::NextStepPrice(int32_t storageSize) const {
    if (AmountPurchasedSlots < 1 || storageSize < 0 || storageSize >= MaxStorageSize()) return -1;
    return BuyStoragePrice[static_cast<size_t>(storageSize / AmountPurchasedSlots)];
}

}  // namespace dm
