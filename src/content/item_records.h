#pragma once
// Item and ItemSlot: the plain values that inventories, equipment, storage, loot and trades hold.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "content/scriptable_item.h"
#include "engine/core/object_id.h"

namespace dm {

// An item instance without amount. Equal when all five fields are equal (stacks merge by it).
struct Item {
    // The class name of its hook lists.
    static constexpr char kClassName[] = "Item";
    int32_t hash = 0;
    ObjectId summoned = kNoObject;  // the pet or mount summoned from it; never stored
    int32_t summonedHealth = 0;
    int32_t summonedLevel = 0;
    int64_t summonedExperience = 0;

    Item() = default;
    explicit Item(const ScriptableItem& data);
    bool operator==(const Item&) const = default;

    // The definition; throws MissingDefinitionError when the registry has none.
    const ScriptableItem& data() const;
    const std::string& name() const { return data().Name(); }
    int32_t maxStack() const { return data().maxStack; }
    int64_t buyPrice() const { return data().buyPrice; }
    int64_t sellPrice() const { return data().sellPrice; }
    int64_t itemMallPrice() const { return data().itemMallPrice; }
    bool sellable() const { return data().sellable; }
    bool tradable() const { return data().tradable; }
    bool destroyable() const { return data().destroyable; }
    const std::string& image() const { return data().image; }

    // The definition's tooltip with the summoned tokens and the "ToolTip_" hooks of Item.
    std::string ToolTip() const;
};

// Rune sockets per item slot: every upgrade index array the system makes has this many entries.
inline constexpr int32_t kMaxUpgrade = 7;

// One slot. The upgrade data belongs to the slot, not to the Item.
struct ItemSlot {
    Item item;
    int32_t amount = 0;  // 0: empty, the other fields are stale
    int32_t upgradeHoles = 0;
    int32_t upgrade = 0;
    std::optional<std::vector<int32_t>> upgradeIND;  // none differs from an empty array on the wire

    ItemSlot() = default;
    ItemSlot(const Item& item_, int32_t amount_, int32_t holes = 0, int32_t upgrade_ = 0,
             std::optional<std::vector<int32_t>> runes = std::nullopt)
        : item(item_), amount(amount_), upgradeHoles(holes), upgrade(upgrade_), upgradeIND(std::move(runes)) {}
    bool operator==(const ItemSlot&) const = default;

    // Removes up to `reduceBy` units (negative removes none); returns how many were removed.
    int32_t DecreaseAmount(int32_t reduceBy);
    // Adds up to `increaseBy` units without passing maxStack (negative adds none); returns how many.
    int32_t IncreaseAmount(int32_t increaseBy);
    // Empty for an empty slot.
    std::string ToolTip() const;

    // Upgrade.EquipmentUpgradeBonus(slot, k): the integer percentage the slot's upgrades add (k = 2 for
    // damage, 1 for defense). The upgrade feature installs it; until then it is 0.
    using UpgradeBonusFunction = int32_t (*)(const ItemSlot& slot, int32_t kind);
    static void SetUpgradeBonusFunction(UpgradeBonusFunction fn);
    static int32_t UpgradeBonus(const ItemSlot& slot, int32_t kind);
};

}  // namespace dm
