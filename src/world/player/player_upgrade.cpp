// Item upgrading: the attempt the upgrade window asks for with its six selected inventory indices
// (item, rune, four gems), and the owner's call with the outcome. The server draws every random number
// and writes every slot; the rules shared with the window are in world/upgrade_rules.h.
#include <algorithm>

#include "world/game_world.h"
#include "world/item_lookup.h"
#include "world/player/player.h"
#include "world/upgrade_rules.h"

namespace dm {

namespace {

// A draw from 0 ... 9999, what every chance of the upgrade is compared with.
int32_t Draw(Player& player) { return player.world().random().Range(0, 10000); }

// Every socket array the upgrade writes has kMaxUpgrade entries, whatever an old record held.
std::vector<int32_t>& Sockets(ItemSlot& slot) {
    if (!slot.upgradeIND) slot.upgradeIND.emplace();
    slot.upgradeIND->resize(static_cast<size_t>(kMaxUpgrade), 0);
    return *slot.upgradeIND;
}

std::string Announcement(const char* lead, const ItemSlot& item, int32_t level) {
    return lead + item.item.data().DisplayName() + " to +" + std::to_string(level);
}

}  // namespace

bool Player::UpgradeSelectionValid(const std::vector<int32_t>& indices) const {
    if (indices.size() != static_cast<size_t>(kUpgradeSlots)) return false;
    for (size_t b = 0; b < indices.size(); ++b) {
        const int32_t index = indices[b];
        if (index == -1) continue;
        if (!inventory.ValidIndex(index) || IsEmptySlot(inventory[index])) return false;
        // One stack in two window slots would be counted and consumed twice.
        if (std::count(indices.begin(), indices.end(), index) > 1) return false;
        if (!UpgradeSlotAccepts(static_cast<int32_t>(b), inventory[index])) return false;
    }
    return true;
}

void Player::CmdUpgradeItem(const std::vector<int32_t>& indices) {
    if (!IsServer()) return;
    // Items on offer in a trade or worn by a dead player are not upgraded: the same states as storage.
    if (!StorageOperationsAllowed() || !UpgradeSelectionValid(indices)) {
        TargetUpgradeResult(kIncorrectCombination, false, "");
        return;
    }
    const UpgradeSettings& settings = UpgradeSettings::Current();
    const int32_t itemIndex = indices[0], runeIndex = indices[1];
    const ItemSlot* itemSlot = itemIndex >= 0 ? &inventory[itemIndex] : nullptr;
    const ItemSlot* runeSlot = runeIndex >= 0 ? &inventory[runeIndex] : nullptr;
    const UpgradeCheck check = IngredientsCheck(settings, itemSlot, runeSlot);
    if (check.outcome == UpgradeCheck::Outcome::Refused) {
        TargetUpgradeResult(check.message, false, "");
        return;
    }

    ItemSlot item = inventory[itemIndex];
    if (check.outcome == UpgradeCheck::Outcome::Extraction) {
        const int32_t k = item.upgrade - 1;
        std::vector<int32_t>& sockets = Sockets(item);
        const int32_t e = sockets[static_cast<size_t>(k)];
        const ScriptableItem* returned =
            e >= 0 && e < static_cast<int32_t>(settings.runes.size()) ? settings.runes[static_cast<size_t>(e)].rune.Get()
                                                                       : nullptr;
        sockets[static_cast<size_t>(k)] = 0;
        item.upgrade = k;
        inventory.Set(itemIndex, item);
        ItemSlot rune = inventory[runeIndex];
        rune.DecreaseAmount(1);
        inventory.Set(runeIndex, rune);
        // The rune comes back only when it fits; the extraction happens either way. It is added after
        // the extraction rune is used up, so the unit freed by that can take it.
        if (returned && InventoryCanAdd(Item(*returned), 1))
            InventoryAdd(Item(*returned), 1, 0, 0, std::vector<int32_t>(kMaxUpgrade, 0));
        TargetUpgradeResult(kUpgradeSuccessful, true, "");
        return;
    }

    std::array<const ItemSlot*, kUpgradeSlots> ingredients{};
    for (size_t b = 0; b < ingredients.size(); ++b)
        ingredients[b] = indices[b] >= 0 ? &inventory[indices[b]] : nullptr;
    const UpgradeChance chance = EnchantmentChance(settings, item, ingredients);
    std::string message, announcement;
    bool success = false;
    if (chance.upgradingValue > static_cast<float>(Draw(*this))) {
        Sockets(item)[static_cast<size_t>(item.upgrade)] = check.runeID;
        item.upgrade += 1;
        inventory.Set(itemIndex, item);
        message = kUpgradeSuccessful;
        success = true;
        if (settings.showSuccessfullyEnchantmentOnChat && item.upgrade >= settings.showSuccessfullyEnchantmentAmount)
            announcement = Announcement("Successfully enchanted ", item, item.upgrade);
    } else {
        const UpgradeRarity& rarity = settings.FirstRarity();
        bool destroyed = false, stripped = false;
        if (settings.itemDestruction && RarityAt(rarity.miss, item.upgrade) > Draw(*this)) {
            item.amount = 0;
            inventory.Set(itemIndex, item);
            destroyed = true;
        }
        if (!destroyed && settings.runesDestruction && RarityAt(rarity.lost, item.upgrade) > Draw(*this)) {
            item.upgrade = 0;
            item.upgradeIND = std::vector<int32_t>(kMaxUpgrade, 0);  // the sockets stay
            inventory.Set(itemIndex, item);
            stripped = true;
        }
        message = destroyed ? kItemDestroyed : stripped ? kUpgradesLost : kUpgradingFailed;
        if (settings.showFailedEnchantmentOnChat && item.upgrade >= settings.showFailedEnchantmentAmount)
            announcement = Announcement("Failed to upgrade ", item, item.upgrade);
    }
    // Gems in entry order, then the rune; they are used up whatever the outcome.
    for (size_t b = 2; b < static_cast<size_t>(kUpgradeSlots); ++b) {
        if (indices[b] < 0) continue;
        ItemSlot gem = inventory[indices[b]];
        gem.DecreaseAmount(1);
        inventory.Set(indices[b], gem);
    }
    ItemSlot rune = inventory[runeIndex];
    rune.DecreaseAmount(1);
    inventory.Set(runeIndex, rune);
    TargetUpgradeResult(message, success, announcement);
}

void Player::TargetUpgradeResult(const std::string& message, bool success, const std::string& announcement) {
    world().TargetCall<&Player::TargetUpgradeResult>(
        *this,
        [&] {
            upgradeResult = UpgradeResult{message, success, announcement};
            ++upgradeResults;
        },
        message, success, announcement);
}

}  // namespace dm
