#pragma once
// The scene's upgrade settings (kind "Upgrade"): the rune table, the chances and the window's options,
// and the bonus percentage the rune table gives an upgraded slot: what the player's damage and defense
// and the slot tooltips read. The upgrade attempts (player_upgrade.cpp) and the window read the same.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "content/content.h"
#include "content/definition.h"
#include "content/item_records.h"

namespace dm {

class FieldReader;

struct UpgradeRune {
    std::string runeName;
    DefinitionRef<ScriptableItem> rune;
    // Entry n - 1: the bonus percentage when the item holds n runes of this kind.
    std::array<int32_t, kMaxUpgrade> upgradeEffect{};
    std::string textInfo;
};

// Indexed by the item's current upgrade level; Miss and Lost are in ten-thousandths.
struct UpgradeRarity {
    std::string rarity = "Category";
    std::array<int32_t, kMaxUpgrade> chanse{};
    std::array<int32_t, kMaxUpgrade> miss{};
    std::array<int32_t, kMaxUpgrade> lost{};
};

class UpgradeSettings : public Definition {
public:
    using Family = UpgradeSettings;
    static constexpr const char* kFamilyName = "Upgrade";
    static constexpr const char* kDuplicateExample = "Upgrade";
    static constexpr const char* kKindLabel = "upgrade settings";
    static const Registry<UpgradeSettings>* dict();
    // The first definition of the current content; the defaults when it has none.
    static const UpgradeSettings& Current();

    // Index 0 extracts, 1 raises defense, 2 raises damage; the index is what upgrade index arrays hold.
    std::vector<UpgradeRune> runes{UpgradeRune{"name", {}, {}, {}}};
    bool needHolesForUpgradeItem = false;
    bool canUseDifferentRunes = true;
    float DefaultBaseChance = 0;
    bool useTheChanceOfRarityItem = false;
    std::vector<UpgradeRarity> rarity{UpgradeRarity{}};  // only the first entry counts
    float DifficultyOfEnchantment = 0;
    bool ConsiderItemLevel = false;
    bool itemDestruction = false;
    bool runesDestruction = false;
    bool useDurabilityAddon = false;
    bool showSuccessfullyEnchantmentOnChat = false;
    int32_t showSuccessfullyEnchantmentAmount = 0;
    bool showFailedEnchantmentOnChat = false;
    int32_t showFailedEnchantmentAmount = 0;
    bool UseTextInfo = true;
    float infoTime = 0;
    bool useSounds = false;
    bool soundState = true;  // the player's mute toggle; the window flips its own copy
    bool useMenuAddon = false;
    std::vector<float> successColor{0, 1, 0, 1};
    std::vector<float> normalColor{1, 1, 0, 1};

    void Read(FieldReader& reader);

    // The index of the first rune entry naming `item`, or -1.
    int32_t findRuneID(const ScriptableItem& item) const;
    // The rarity entry the chances come from (the defaults when the list is empty).
    const UpgradeRarity& FirstRarity() const;
    // The most runes the slot can hold: its holes under needHolesForUpgradeItem, else kMaxUpgrade.
    int32_t MaxUpgradeOf(const ItemSlot& slot) const;
};

// The percentage that the runes of kind `runeID` among the slot's first `upgrade` sockets add: the
// rune's effect for that many of them, 0 for none, an unknown kind or a slot without upgrades.
int32_t EquipmentUpgradeBonus(const UpgradeSettings& settings, const ItemSlot& slot, int32_t runeID);

// -1 when the slot holds no runes, otherwise the number of its runes of kind `runeID` minus 1.
int32_t amountRunes(const ItemSlot& slot, int32_t runeID);

// Makes `settings` the ones every slot's bonus is read from; nullptr: the current content's "Upgrade"
// settings (their defaults give no bonus).
void UseUpgradeSettings(std::shared_ptr<const UpgradeSettings> settings);

}  // namespace dm
