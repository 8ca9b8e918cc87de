#pragma once
// The rune table of the scene's upgrade settings and the bonus percentage it gives an upgraded slot: what
// the player's damage and defense and the slot tooltips read. The upgrade window and its attempts build
// on the same settings.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/definition.h"
#include "content/item_records.h"

namespace dm {

struct UpgradeRune {
    std::string runeName;
    DefinitionRef<ScriptableItem> rune;
    // Entry n - 1: the bonus percentage when the item holds n runes of this kind.
    std::array<int32_t, kMaxUpgrade> upgradeEffect{};
    std::string textInfo;
};

struct UpgradeSettings {
    // Index 0 extracts, 1 raises defense, 2 raises damage; the index is what upgrade index arrays hold.
    std::vector<UpgradeRune> runes{UpgradeRune{"name", {}, {}, {}}};
};

// The percentage that the runes of kind `runeID` among the slot's first `upgrade` sockets add: the
// rune's effect for that many of them, 0 for none, an unknown kind or a slot without upgrades.
int32_t EquipmentUpgradeBonus(const UpgradeSettings& settings, const ItemSlot& slot, int32_t runeID);

// Makes `settings` the ones every slot's bonus is read from (nullptr: none, every bonus is 0).
void UseUpgradeSettings(std::shared_ptr<const UpgradeSettings> settings);

}  // namespace dm
