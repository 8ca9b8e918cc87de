#pragma once
// The local player's skillbar: ten entries, each naming a skill or an item (or nothing) and the key that
// triggers it. The bar lives on the client only; the server never hears of it. Each character keeps its
// bar in the preferences under "<name>_skillbar_<index>", read when the character enters the world and
// written when it leaves.
#include <array>
#include <string>

#include "engine/ui/input_state.h"

namespace dm {

class Player;
class Preferences;

struct SkillbarEntry {
    std::string reference;  // a skill's or an item's name; empty: an empty entry
    ui::KeyCode hotKey = ui::KeyCode::None;
    bool operator==(const SkillbarEntry&) const = default;
};

// What an entry's reference names on the player right now: a skill of that name (any level) first, then
// the first inventory slot holding that item, then an equipment slot holding it.
enum class SkillbarTarget { None, Skill, InventoryItem, EquipmentItem };

struct SkillbarResolution {
    SkillbarTarget kind = SkillbarTarget::None;
    int32_t index = -1;  // into the skill, inventory or equipment list
    bool operator==(const SkillbarResolution&) const = default;
};

SkillbarResolution ResolveSkillbarReference(const Player& player, const std::string& reference);

class Skillbar {
public:
    static constexpr int kSize = 10;

    // Empty entries on the digit keys 1 to 9, then 0.
    Skillbar();

    SkillbarEntry& operator[](int index) { return entries_.at(size_t(index)); }
    const SkillbarEntry& operator[](int index) const { return entries_.at(size_t(index)); }
    std::array<SkillbarEntry, kSize>& entries() { return entries_; }

    // "Aria_skillbar_3" for entry 3 of Aria.
    static std::string PreferenceKey(const std::string& characterName, int index);

    // A stored name is taken only if the player still has it: a skill learned to level 1 or more, or an
    // item in the inventory or the equipment; otherwise the entry stays empty. Entries with nothing stored
    // take the learned skills in skill-list order.
    void Load(const Player& player, const Preferences& prefs);
    // Writes all ten references and saves the file.
    void Save(const std::string& characterName, Preferences& prefs) const;

private:
    std::array<SkillbarEntry, kSize> entries_;
};

}  // namespace dm
