#pragma once
// Gems and runes: the materials item upgrading consumes. They are never used from the inventory; the
// upgrade feature reads their fields.
#include <cstdint>

#include "content/scriptable_item.h"

namespace dm {

class TovUpgradeItem : public ScriptableItem {
public:
    static constexpr const char* kKindLabel = "upgrade item";

    int32_t GemType = 0;
    float GemChanceIncrease = 0;  // fraction added to an upgrade's chance of success

    void Read(FieldReader& reader) override;
    std::optional<UpgradeGem> Gem() const override { return UpgradeGem{GemType, GemChanceIncrease}; }
};

}  // namespace dm
