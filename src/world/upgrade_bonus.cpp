/*
 * Counts how many of a slot's sockets hold one rune kind and turns the count into a percentage,
 * reading shared settings that UseUpgradeSettings stores and hooks into ItemSlot.
 */
#include "world/upgrade_bonus.h"

#include <algorithm>

namespace dm {

int32_t EquipmentUpgradeBonus(const UpgradeSettings& settings, const ItemSlot& slot, int32_t runeID) {
    if (slot.upgrade <= 0 || runeID < 0 || runeID >= static_cast<int32_t>(settings.runes.size())) return 0;
    int32_t n = 0;
    if (slot.upgradeIND) {
        // Sockets beyond the array hold nothing: a short array from an old save must not be read past.
        const int32_t sockets = std::min<int32_t>(slot.upgrade, static_cast<int32_t>(slot.upgradeIND->size()));
        for (int32_t k = 0; k < sockets; ++k)
            if ((*slot.upgradeIND)[static_cast<size_t>(k)] == runeID) ++n;
    }
    if (n == 0) return 0;
    const auto& effect = settings.runes[static_cast<size_t>(runeID)].upgradeEffect;
    // The table starts at one rune, so 3 runes read entry 2; a count above kMaxUpgrade reads the
    // last entry.
    return effect[static_cast<size_t>(std::min<int32_t>(n, kMaxUpgrade) - 1)];
}

namespace {
std::shared_ptr<const UpgradeSettings>& Current() {
    static std::shared_ptr<const UpgradeSettings> current;
    return current;
}
}  // namespace

void UseUpgradeSettings(std::shared_ptr<const UpgradeSettings> settings) {
    Current() = std::move(settings);
    // Null settings also remove the function, so the lambda does not dereference an empty pointer.
    ItemSlot::SetUpgradeBonusFunction(Current() ? [](const ItemSlot& slot, int32_t kind) {
        return EquipmentUpgradeBonus(*Current(), slot, kind);
    } : ItemSlot::UpgradeBonusFunction{nullptr});
}

}  // namespace dm
