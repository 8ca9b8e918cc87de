/*
 * Decides whether an item and a rune may be combined, and computes how likely the enchantment is
 * to succeed. IngredientsCheck settles the outcome first, using the rune table and the item's own
 * list of accepted runes. EnchantmentChance checks none of that: it only multiplies gem, base and
 * difficulty factors, so callers need the check's verdict as well.
 */
#include "world/upgrade_rules.h"

#include "engine/core/log.h"
#include "world/item_lookup.h"

namespace dm {

// The empty test comes first so that item data is only looked up for a filled slot.
std::optional<ScriptableItem::UpgradeGem> GemOf(const ItemSlot& slot) {
    if (IsEmptySlot(slot)) return std::nullopt;
    return slot.item.data().Gem();
}

bool UpgradeSlotAccepts(int32_t windowSlot, const ItemSlot& slot) {
    if (IsEmptySlot(slot)) return false;
    const ScriptableItem& data = slot.item.data();
    const auto gem = data.Gem();
    switch (windowSlot) {
        case 0: {
            const auto target = data.Upgradable();
            return target && target->canEnchant;
        }
        case 1:
            return data.subGroup == "Rune" || (gem && gem->gemType == 0);
        default:
            // Gem types 1 to 4 each have one window slot, one number higher: type 2 fits only slot
            // 3. Type 0 belongs in the rune slot above.
            return windowSlot >= 2 && windowSlot < kUpgradeSlots && gem && gem->gemType + 1 == windowSlot;
    }
}

bool checkRune(const ItemSlot& slot, const ScriptableItem& rune) {
    if (IsEmptySlot(slot)) return false;
    const auto target = slot.item.data().Upgradable();
    if (!target || !target->runes) return false;
    for (const auto& accepted : *target->runes)
        if (accepted.Hash() == rune.Hash() && accepted.Name() == rune.Name()) return true;
    return false;
}

UpgradeCheck IngredientsCheck(const UpgradeSettings& settings, const ItemSlot* item, const ItemSlot* rune) {
    auto refuse = [](const char* text) { return UpgradeCheck{UpgradeCheck::Outcome::Refused, text, -1}; };
    if (!item || !rune || IsEmptySlot(*item) || IsEmptySlot(*rune)) return refuse(kIncorrectCombination);
    // The maximum comes first: an item at its maximum cannot have a rune extracted either.
    if (item->upgrade >= settings.MaxUpgradeOf(*item)) return refuse(kMaximumUpgradeReached);
    if (settings.useDurabilityAddon) return refuse(kDurabilityTooLow);
    // An unlisted rune gives -1, which is held until the end so that the more specific refusals
    // come first.
    const int32_t r = settings.findRuneID(rune->item.data());
    // Extraction returns before checkRune, so the item need not list the extraction rune among
    // those it accepts.
    if (r == 0) {
        if (item->upgrade >= 1) return UpgradeCheck{UpgradeCheck::Outcome::Extraction, {}, 0};
        return refuse(kIncorrectCombination);
    }
    if (item->upgrade > 0 && !settings.canUseDifferentRunes) {
        const auto& sockets = item->upgradeIND;
        // Only the newest rune is compared: an item at upgrade 3 looks at socket 2. A missing or
        // too short socket array counts as a mismatch.
        const size_t last = static_cast<size_t>(item->upgrade - 1);
        if (!sockets || last >= sockets->size() || (*sockets)[last] != r) return refuse(kIncorrectGem);
    }
    if (!checkRune(*item, rune->item.data())) return refuse(kIncorrectCombination);
    // An accepted rune that the rune table does not list cannot be inserted (content keeps both in step).
    if (r < 0) return refuse(kIncorrectCombination);
    return UpgradeCheck{UpgradeCheck::Outcome::Enchantment, {}, r};
}

// The bounds test lets callers pass any level, including one at or past kMaxUpgrade.
int32_t RarityAt(const std::array<int32_t, kMaxUpgrade>& table, int32_t upgrade) {
    return upgrade >= 0 && upgrade < kMaxUpgrade ? table[static_cast<size_t>(upgrade)] : 0;
}

UpgradeChance EnchantmentChance(const UpgradeSettings& settings, const ItemSlot& item,
                                const std::array<const ItemSlot*, kUpgradeSlots>& ingredients) {
    UpgradeChance c;
    // All six entries are summed, so a rune that carries gem data counts too. Without any gem the
    // coefficient stays 0, and so does the final value.
    for (const ItemSlot* slot : ingredients) {
        const auto gem = slot ? GemOf(*slot) : std::nullopt;
        if (!gem) continue;
        c.coefficientOfGems += gem->gemChanceIncrease;
        log::Debug("coefficientOfGems: {}", c.coefficientOfGems);
    }
    c.defaultBaseChance = settings.useTheChanceOfRarityItem
                              ? static_cast<float>(RarityAt(settings.FirstRarity().chanse, item.upgrade))
                              : settings.DefaultBaseChance;
    log::Debug("defaultBaseChance: {}", c.defaultBaseChance);
    // With a gem sum of 0.5 and a base of 40 this gives 0.5 * 40 * 100 * 0.25 = 500. A difficulty
    // of 2 then makes the result 1000, or about 100 if the item level counts and is 10. A result
    // of 100 beats the draws 0 to 99, a chance of 1 percent.
    c.accountingChance = c.coefficientOfGems * c.defaultBaseChance * 100.0f * 0.25f;
    log::Debug("accounting_chance: {}", c.accountingChance);
    c.itemLevelFactor = settings.DifficultyOfEnchantment;
    if (settings.ConsiderItemLevel) {
        const auto target = item.item.data().Upgradable();
        const int32_t minLevel = target ? target->minLevel : 0;
        // A level of 0 would divide by zero; content checks upgradable items have one, this keeps it safe.
        c.itemLevelFactor = minLevel >= 1 ? c.itemLevelFactor / static_cast<float>(minLevel) : 0.0f;
    }
    log::Debug("Item_level_factor: {}", c.itemLevelFactor);
    c.upgradingValue = c.accountingChance * c.itemLevelFactor;
    log::Debug("Upgrading value: {}", c.upgradingValue);
    return c;
}

}  // namespace dm
