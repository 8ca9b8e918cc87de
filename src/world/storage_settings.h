#pragma once
// The account storage's settings: the price of each expansion step, the slots a step adds and the gold
// ceiling. One definition of kind "StorageSettings" in the content; server and clients read the same.
#include <cstdint>
#include <vector>

#include "content/content.h"
#include "content/definition.h"

namespace dm {

class FieldReader;

class StorageSettings : public Definition {
public:
    using Family = StorageSettings;
    static constexpr const char* kFamilyName = "StorageSettings";
    static constexpr const char* kDuplicateExample = "Storage";
    static constexpr const char* kKindLabel = "storage settings";
    static const Registry<StorageSettings>* dict();
    // The first definition of the current content; the defaults (no steps, no gold) when it has none.
    static const StorageSettings& Current();

    // The ceiling of the gold column, which the file reads back through 32 bits.
    static constexpr int64_t kGoldCeilingLimit = 2147483647;

    std::vector<int64_t> BuyStoragePrice;  // price of each step, in order; its length is the number of steps
    int32_t AmountPurchasedSlots = 5;
    bool autoEnterStorage = false;
    bool allowStorageGold = true;
    int64_t maxGoldInStorage = 0;
    bool useSounds = true;
    bool useUpgradeAddon = false;
    float TimeForInfoText = 2;

    void Read(FieldReader& reader);

    int32_t MaxStorageSize() const;
    // The price of the step after `storageSize` slots; -1 when every step is bought.
    int64_t NextStepPrice(int32_t storageSize) const;
};

}  // namespace dm
