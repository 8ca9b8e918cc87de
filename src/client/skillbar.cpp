/*
 * Keeps skillbar entries as plain names and works out what a name stands for against the player's
 * current skills, inventory and equipment. Load fills the entries from the preferences, or from
 * learned skills where nothing was saved, and Save writes them back under keys made of character
 * name and slot index. Storing names lets an entry survive its item moving to another slot.
 */
#include "client/skillbar.h"

#include <vector>

#include "engine/core/log.h"
#include "engine/prefs/preferences.h"
#include "world/player/player.h"

namespace dm {

namespace {

// Slot records whose definition is gone have no name; they never match.
bool HoldsItemNamed(const ItemSlot& slot, const std::string& name) {
    if (slot.amount <= 0) return false;
    // The definition is looked up by hash before name() is called, and a failed lookup ends the
    // test there.
    const auto* items = ScriptableItem::dict();
    return items && items->Find(slot.item.hash) && slot.item.name() == name;
}

int32_t SlotWithItem(const SyncList<ItemSlot>& slots, const std::string& name) {
    for (int32_t i = 0; i < slots.Count(); ++i)
        if (HoldsItemNamed(slots[i], name)) return i;
    return -1;
}

}  // namespace

// The search order settles names found in several places: skills first, then inventory, then
// equipment. An item held in the bag at slot 4 and also worn resolves to InventoryItem 4. The
// skill's level is not checked here, whereas Load only offers skills above level 0 as defaults.
SkillbarResolution ResolveSkillbarReference(const Player& player, const std::string& reference) {
    if (reference.empty()) return {};
    for (int32_t i = 0; i < player.skills.Count(); ++i) {
        const Skill& skill = player.skills[i];
        if (Player::IsKnownSkill(skill) && skill.name() == reference) return {SkillbarTarget::Skill, i};
    }
    if (int32_t i = SlotWithItem(player.inventory, reference); i != -1) return {SkillbarTarget::InventoryItem, i};
    if (int32_t i = SlotWithItem(player.equipment, reference); i != -1) return {SkillbarTarget::EquipmentItem, i};
    return {};
}

// Keys follow the keyboard's digit row, so entry 0 gets 1 and entry 9 gets 0.
Skillbar::Skillbar() {
    constexpr ui::KeyCode kDigits[kSize] = {ui::KeyCode::Alpha1, ui::KeyCode::Alpha2, ui::KeyCode::Alpha3,
                                            ui::KeyCode::Alpha4, ui::KeyCode::Alpha5, ui::KeyCode::Alpha6,
                                            ui::KeyCode::Alpha7, ui::KeyCode::Alpha8, ui::KeyCode::Alpha9,
                                            ui::KeyCode::Alpha0};
    for (int i = 0; i < kSize; ++i) entries_[size_t(i)].hotKey = kDigits[i];
}

std::string Skillbar::PreferenceKey(const std::string& characterName, int index) {
    return characterName + "_skillbar_" + std::to_string(index);
}

void Skillbar::Load(const Player& player, const Preferences& prefs) {
    log::Info("loading skillbar for {}", player.name());
    std::vector<std::string> learned;
    for (const Skill& skill : player.skills)
        if (skill.level > 0 && Player::IsKnownSkill(skill)) learned.push_back(skill.name());

    for (int i = 0; i < kSize; ++i) {
        SkillbarEntry& entry = entries_[size_t(i)];
        const std::string key = PreferenceKey(player.name(), i);
        if (prefs.Has(key)) {
            const std::string stored = prefs.GetString(key);
            const bool stillHeld = player.HasLearnedSkill(stored) || SlotWithItem(player.inventory, stored) != -1 ||
                                   SlotWithItem(player.equipment, stored) != -1;
            // A saved key rules out the default below, even when its name is no longer held.
            if (stillHeld) entry.reference = stored;
        } else if (size_t(i) < learned.size()) {
            // The default is taken by slot position, not as the next unused skill. With three
            // learned skills and a key saved for slot 0 only, slots 1 and 2 get the second and
            // third skill and the first is not placed.
            entry.reference = learned[size_t(i)];
        }
    }
}

// Empty entries are written too, so after one save every slot has a key and Load no longer fills
// in learned skills.
void Skillbar::Save(const std::string& characterName, Preferences& prefs) const {
    for (int i = 0; i < kSize; ++i) prefs.SetString(PreferenceKey(characterName, i), entries_[size_t(i)].reference);
    prefs.Save();
}

}  // namespace dm
