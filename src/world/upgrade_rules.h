#pragma once
// The rules of an upgrade attempt that the window and the server share: which item each of the six
// window slots takes, the ingredient check with its refusal texts, and the chance of an enchantment.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/item_records.h"
#include "world/upgrade_bonus.h"

namespace dm {

// Window slots: 0 the item, 1 the rune, 2 ... 5 gems.
inline constexpr int32_t kUpgradeSlots = 6;

inline constexpr char kIncorrectCombination[] = "Incorrect combination!";
inline constexpr char kMaximumUpgradeReached[] = "Maximum upgrade reached.";
inline constexpr char kDurabilityTooLow[] = "Item durability is too low.";
inline constexpr char kIncorrectGem[] = "Incorrect gem.";
inline constexpr char kUpgradeSuccessful[] = "Upgrade successful!";
inline constexpr char kItemDestroyed[] = "Item has been destroyed.";
inline constexpr char kUpgradesLost[] = "Existing upgrades have been lost.";
inline constexpr char kUpgradingFailed[] = "Upgrading failed.";

// The gem data of a slot's item; none for an empty slot or an item that is not a gem.
std::optional<ScriptableItem::UpgradeGem> GemOf(const ItemSlot& slot);
// Whether window slot `windowSlot` takes the (non-empty) inventory slot.
bool UpgradeSlotAccepts(int32_t windowSlot, const ItemSlot& slot);
// True when the slot's equipment definition lists the rune among the runes it accepts.
bool checkRune(const ItemSlot& slot, const ScriptableItem& rune);

struct UpgradeCheck {
    enum class Outcome { Refused, Extraction, Enchantment };
    Outcome outcome = Outcome::Refused;
    std::string message;  // the refusal text
    int32_t runeID = -1;  // the rune an enchantment inserts
};

// The ingredient check in its order; `item` and `rune` are the slots of entries 0 and 1 (nullptr: empty).
UpgradeCheck IngredientsCheck(const UpgradeSettings& settings, const ItemSlot* item, const ItemSlot* rune);

// The labelled steps of an enchantment's chance; `ingredients` holds the selected slots of entries
// 0 ... 5 (nullptr: empty). Each step is written to the diagnostic log as "label: value".
struct UpgradeChance {
    float coefficientOfGems = 0;
    float defaultBaseChance = 0;
    float accountingChance = 0;
    float itemLevelFactor = 0;
    float upgradingValue = 0;  // success when above a draw from 0 ... 9999
};
UpgradeChance EnchantmentChance(const UpgradeSettings& settings, const ItemSlot& item,
                                const std::array<const ItemSlot*, kUpgradeSlots>& ingredients);

// The rarity table's entry for the item's current level (0 beyond the table).
int32_t RarityAt(const std::array<int32_t, kMaxUpgrade>& table, int32_t upgrade);

}  // namespace dm
