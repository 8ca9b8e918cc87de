/*
 * Ties items and slots to their shared definitions, looked up by hash on each call, so an unknown
 * hash throws from tooltips and stack growth alike. A slot's tooltip is built in layers: the
 * definition's text, the item's summoned values and hooks, then amount, upgrade and equipment
 * bonuses. The bonus percentages come from one function pointer shared by every slot.
 */
#include "content/item_records.h"

#include <algorithm>

#include "content/missing_definition.h"
#include "content/text_format.h"
#include "engine/core/hooks.h"

namespace dm {

Item::Item(const ScriptableItem& d) : hash(d.Hash()) {
    if (auto health = d.SummonedHealthMax()) {
        summonedHealth = *health;
        summonedLevel = 1;
    }
}

const ScriptableItem& Item::data() const { return LookUpDefinition<ScriptableItem>(hash); }

std::string Item::ToolTip() const {
    std::string tip = data().ToolTip();
    ReplaceAll(tip, "{SUMMONEDHEALTH}", std::to_string(summonedHealth));
    ReplaceAll(tip, "{SUMMONEDLEVEL}", std::to_string(summonedLevel));
    ReplaceAll(tip, "{SUMMONEDEXPERIENCE}", std::to_string(summonedExperience));
    Hooks().InvokeMany<const Item, std::string&>(kClassName, *this, "ToolTip_", tip);
    return tip;
}

int32_t ItemSlot::DecreaseAmount(int32_t reduceBy) {
    int32_t r = std::clamp(reduceBy, 0, amount);
    amount -= r;
    return r;
}

int32_t ItemSlot::IncreaseAmount(int32_t increaseBy) {
    // A slot already above maxStack gets room 0, since std::clamp needs an upper bound no lower
    // than 0. With 18 of 20 held, adding 5 adds 2.
    int32_t room = std::max(0, item.maxStack() - amount);
    int32_t r = std::clamp(increaseBy, 0, room);
    amount += r;
    return r;
}

namespace {
ItemSlot::UpgradeBonusFunction upgradeBonusFunction = nullptr;
}

void ItemSlot::SetUpgradeBonusFunction(UpgradeBonusFunction fn) { upgradeBonusFunction = fn; }

int32_t ItemSlot::UpgradeBonus(const ItemSlot& slot, int32_t kind) {
    return upgradeBonusFunction ? upgradeBonusFunction(slot, kind) : 0;
}

std::string ItemSlot::ToolTip() const {
    // Must come before the item's lookup: an empty slot's item is stale, and a hash without a
    // definition would throw.
    if (amount == 0) return "";
    std::string tip = item.ToolTip();
    ReplaceAll(tip, "{AMOUNT}", std::to_string(amount));
    ReplaceAll(tip, "{UPGRADE}", std::to_string(upgrade));
    auto equipment = item.data().Equipment();
    if (!equipment) return tip;
    // Single-precision percentage, truncated toward zero before it is added.
    auto withBonus = [](int32_t base, int32_t percent) {
        // Base 50 at 15 percent: 0.5 * 15 = 7.5, cut to 7, so 57 is shown.
        float extra = static_cast<float>(base) / 100.0f * static_cast<float>(percent);
        return base + static_cast<int32_t>(extra);
    };
    ReplaceAll(tip, "{DAMAGEBONUS}", std::to_string(withBonus(equipment->damageBonus, UpgradeBonus(*this, 2))));
    ReplaceAll(tip, "{DEFENSEBONUS}", std::to_string(withBonus(equipment->defenseBonus, UpgradeBonus(*this, 1))));
    return tip;
}

}  // namespace dm
