#pragma once
// Base of every item definition. The kinds (weapons, potions, ...) derive from it.
#include <cstdint>
#include <optional>
#include <string>

#include "content/content.h"
#include "content/definition.h"

namespace dm {

class FieldReader;
class Player;

class ScriptableItem : public Definition {
public:
    using Family = ScriptableItem;
    static constexpr const char* kFamilyName = "ScriptableItem";
    static constexpr const char* kDuplicateExample = "Ring";
    static constexpr const char* kKindLabel = "item";
    // The item registry by name hash, loaded on first use; nullptr while the item content has errors.
    static const Registry<ScriptableItem>* dict();

    std::string Group;
    std::string subGroup;  // "Rune" marks upgrade runes
    // Most units one slot may hold, at least 1; a definition that leaves it out holds one per slot.
    int32_t maxStack = 1;
    int64_t buyPrice = 0;
    int64_t sellPrice = 0;  // never above buyPrice once loaded
    int64_t itemMallPrice = 0;
    bool sellable = false;
    bool tradable = false;
    bool destroyable = false;
    std::string toolTip;
    std::string image;
    std::string iconColor;  // "#RRGGBB" the icon is painted in; empty: the kind's default

    virtual void Read(FieldReader& reader);
    // The template with {NAME}, {DESTROYABLE}, {SELLABLE}, {TRADABLE}, {BUYPRICE}, {SELLPRICE} filled;
    // kinds replace their own tokens after calling this.
    virtual std::string ToolTip() const;

    // What a new Item of this definition starts with when it summons a creature (health of the
    // creature's template); none for items that summon nothing.
    virtual std::optional<int32_t> SummonedHealthMax() const { return std::nullopt; }
    // The gold the revive service asks for the item's dead creature; none for items that summon nothing.
    virtual std::optional<int64_t> RevivePrice() const { return std::nullopt; }
    // Does a death of the item's creature cost one unit of the item.
    virtual bool RemoveItemIfDied() const { return false; }

    // Equipment items add these to the wearer's combat values. Damage and defense come first: slot
    // tooltips show them with the upgrade bonus.
    struct EquipmentBonuses {
        int32_t damageBonus = 0;
        int32_t defenseBonus = 0;
        int32_t healthBonus = 0;
        int32_t manaBonus = 0;
        float blockChanceBonus = 0;     // fraction: 0.05 is 5 %
        float criticalChanceBonus = 0;  // fraction
    };
    virtual std::optional<EquipmentBonuses> Equipment() const { return std::nullopt; }
    // The category equipment slots compare with their required category; none for items that are not
    // worn.
    virtual std::optional<std::string> EquipmentCategory() const { return std::nullopt; }
    // The model shown on a character wearing it (a name of docs/content.md's equipment models); empty:
    // the client picks one from the category and the name.
    virtual std::string ModelTemplate() const { return {}; }

    // ---- item upgrading ----
    // Equipment's upgrade data: whether runes can be inserted, the runes it accepts, its level.
    struct UpgradeTarget {
        bool canEnchant = false;
        const std::vector<DefinitionRef<ScriptableItem>>* runes = nullptr;
        int32_t minLevel = 0;
    };
    virtual std::optional<UpgradeTarget> Upgradable() const { return std::nullopt; }
    // A gem's type (the window slot it goes to, minus one) and the chance factor it adds.
    struct UpgradeGem {
        int32_t gemType = 0;
        float gemChanceIncrease = 0;
    };
    virtual std::optional<UpgradeGem> Gem() const { return std::nullopt; }

    // ---- use from the inventory ----
    // The usable kinds (world/items) give these their meaning; a plain item can be neither used nor
    // equipped. `inventoryIndex` is the slot of `player`'s inventory that holds the item.
    virtual bool CanUse(const Player& /*player*/, int32_t /*inventoryIndex*/) const { return false; }
    // Server only, after CanUse held: consumes, equips or summons.
    virtual void Use(Player& /*player*/, int32_t /*inventoryIndex*/) const {}
    // Every client that observes `player` runs this after a use; the place for use effects.
    virtual void OnUsed(Player& /*player*/) const {}
    // May the item in that inventory slot go into that equipment slot.
    virtual bool CanEquip(const Player& /*player*/, int32_t /*inventoryIndex*/, int32_t /*equipmentIndex*/) const {
        return false;
    }
};

}  // namespace dm
