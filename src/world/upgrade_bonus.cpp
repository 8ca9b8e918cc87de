/*
 * Reads the upgrade settings from content and turns the runes in a slot's sockets into a bonus
 * percentage. A rune's position in the rune table is its identity: findRuneID yields it, sockets
 * store it, and the bonus lookup uses it as an index. UseUpgradeSettings hooks that lookup into
 * ItemSlot and may put other settings in place of the content's own; until it has run, this code
 * has given ItemSlot no bonus function.
 */
#include "world/upgrade_bonus.h"

#include <algorithm>
#include <cmath>

#include "content/field_reader.h"

namespace dm {

namespace {

// A missing key or a list of the wrong length leaves `out` as it was. An out-of-range number is
// reported and also clamped, so the narrowing cast cannot wrap: 1500000 is stored as 1000000.
void ReadSevenInts(FieldReader& r, const char* key, std::array<int32_t, kMaxUpgrade>& out) {
    if (!r.Has(key)) return;
    std::vector<int64_t> values;
    r.Read(key, values);
    if (values.size() != static_cast<size_t>(kMaxUpgrade)) {
        r.Fail(key, "must list exactly 7 numbers, one per upgrade level");
        return;
    }
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] < 0 || values[i] > 1000000) r.Fail(key, "must hold numbers from 0 to 1000000");
        out[i] = static_cast<int32_t>(std::clamp<int64_t>(values[i], 0, 1000000));
    }
}

void ReadColour(FieldReader& r, const char* key, std::vector<float>& out) {
    r.Read(key, out);
    if (out.size() != 4) r.Fail(key, "must list 4 numbers: red, green, blue, alpha");
}

void ReadRune(FieldReader& r, UpgradeRune& rune) {
    r.Read("RuneName", rune.runeName);
    r.Read("Rune", rune.rune);
    ReadSevenInts(r, "UpgradeEffect", rune.upgradeEffect);
    r.Read("textInfo", rune.textInfo);
}

void ReadRarity(FieldReader& r, UpgradeRarity& rarity) {
    r.Read("Rarity", rarity.rarity);
    ReadSevenInts(r, "Chanse", rarity.chanse);
    ReadSevenInts(r, "Miss", rarity.miss);
    ReadSevenInts(r, "Lost", rarity.lost);
}

// Holds the settings chosen by UseUpgradeSettings, shared with the bonus function it installs. An
// empty pointer means the current content's settings apply.
std::shared_ptr<const UpgradeSettings>& Override() {
    static std::shared_ptr<const UpgradeSettings> current;
    return current;
}

}  // namespace

const Registry<UpgradeSettings>* UpgradeSettings::dict() { return CurrentContent().Get<UpgradeSettings>(); }

const UpgradeSettings& UpgradeSettings::Current() {
    static const UpgradeSettings defaults;
    const auto* registry = dict();
    return registry && registry->Size() > 0 ? *registry->All().front() : defaults;
}

void UpgradeSettings::Read(FieldReader& r) {
    if (r.Has("Runes")) {
        // The list starts with a built-in entry; clearing it keeps that entry from taking index 0,
        // which IngredientsCheck treats as the extraction rune.
        runes.clear();
        r.ReadList<UpgradeRune>("Runes", runes, ReadRune);
    }
    if (runes.empty()) r.Fail("Runes", "must list at least the extraction rune");
    r.Read("needHolesForUpgradeItem", needHolesForUpgradeItem);
    r.Read("canUseDifferentRunes", canUseDifferentRunes);
    r.Read("DefaultBaseChance", DefaultBaseChance);
    r.Read("useTheChanceOfRarityItem", useTheChanceOfRarityItem);
    if (r.Has("Rarity")) {
        rarity.clear();
        r.ReadList<UpgradeRarity>("Rarity", rarity, ReadRarity);
    }
    r.Read("DifficultyOfEnchantment", DifficultyOfEnchantment);
    r.Read("ConsiderItemLevel", ConsiderItemLevel);
    r.Read("itemDestruction", itemDestruction);
    r.Read("runesDestruction", runesDestruction);
    r.Read("useDurabilityAddon", useDurabilityAddon);
    r.Read("showSuccessfullyEnchantmentOnChat", showSuccessfullyEnchantmentOnChat);
    r.Read("showSuccessfullyEnchantmentAmount", showSuccessfullyEnchantmentAmount);
    r.Read("showFailedEnchantmentOnChat", showFailedEnchantmentOnChat);
    r.Read("showFailedEnchantmentAmount", showFailedEnchantmentAmount);
    r.Read("UseTextInfo", UseTextInfo);
    r.Read("infoTime", infoTime);
    r.Read("useSounds", useSounds);
    r.Read("soundState", soundState);
    r.Read("useMenuAddon", useMenuAddon);
    ReadColour(r, "successColor", successColor);
    ReadColour(r, "normalColor", normalColor);
    // NaN or infinity here would carry through every product in EnchantmentChance.
    if (!std::isfinite(DefaultBaseChance)) r.Fail("DefaultBaseChance", "must be a number");
    if (!std::isfinite(DifficultyOfEnchantment)) r.Fail("DifficultyOfEnchantment", "must be a number");
    if (!(infoTime >= 0)) r.Fail("infoTime", "must not be below 0");
}

// Hash and name must both match, so two items that share a hash are not confused. With duplicate
// entries the lowest index wins.
int32_t UpgradeSettings::findRuneID(const ScriptableItem& item) const {
    for (size_t i = 0; i < runes.size(); ++i)
        if (runes[i].rune.IsSet() && runes[i].rune.Hash() == item.Hash() && runes[i].rune.Name() == item.Name())
            return static_cast<int32_t>(i);
    return -1;
}

// The static fallback has all-zero tables, so an empty list yields zero chances and the returned
// reference stays valid.
const UpgradeRarity& UpgradeSettings::FirstRarity() const {
    static const UpgradeRarity none;
    return rarity.empty() ? none : rarity.front();
}

// The cap holds even for items with more holes than the effect tables have entries.
int32_t UpgradeSettings::MaxUpgradeOf(const ItemSlot& slot) const {
    return needHolesForUpgradeItem ? std::min(slot.upgradeHoles, kMaxUpgrade) : kMaxUpgrade;
}

// Adding 1 undoes the offset of amountRunes, and the table index is one below the count. Three
// matching runes make amountRunes return 2, n becomes 3 and effect[2] is the bonus. A count above
// kMaxUpgrade uses the last entry.
int32_t EquipmentUpgradeBonus(const UpgradeSettings& settings, const ItemSlot& slot, int32_t runeID) {
    if (slot.upgrade <= 0 || runeID < 0 || runeID >= static_cast<int32_t>(settings.runes.size())) return 0;
    const int32_t n = amountRunes(slot, runeID) + 1;
    if (n <= 0) return 0;
    const auto& effect = settings.runes[static_cast<size_t>(runeID)].upgradeEffect;
    return effect[static_cast<size_t>(std::min<int32_t>(n, kMaxUpgrade) - 1)];
}

// A slot with upgrades but no rune of this kind also gives -1, because the count is returned less
// one. With upgrade 3 and sockets {2, 1, 2}, kind 2 gives 1 and kind 0 gives -1.
int32_t amountRunes(const ItemSlot& slot, int32_t runeID) {
    if (slot.upgrade <= 0) return -1;
    int32_t n = 0;
    if (slot.upgradeIND) {
        // Sockets beyond the array hold nothing: a short array from an old save must not be read past.
        const int32_t sockets = std::min<int32_t>(slot.upgrade, static_cast<int32_t>(slot.upgradeIND->size()));
        for (int32_t k = 0; k < sockets; ++k)
            if ((*slot.upgradeIND)[static_cast<size_t>(k)] == runeID) ++n;
    }
    return n - 1;
}

void UseUpgradeSettings(std::shared_ptr<const UpgradeSettings> settings) {
    Override() = std::move(settings);
    // The function looks up the settings on each call instead of capturing them, so a later
    // override or a change of content takes effect without installing it again.
    ItemSlot::SetUpgradeBonusFunction([](const ItemSlot& slot, int32_t kind) {
        const auto& chosen = Override();
        return EquipmentUpgradeBonus(chosen ? *chosen : UpgradeSettings::Current(), slot, kind);
    });
}

}  // namespace dm
