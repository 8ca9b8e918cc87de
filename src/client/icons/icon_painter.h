#pragma once
// Icons for every item and skill, painted by the program into one atlas: the picture is chosen from the
// definition's kind, category and name (a sword, a bow, a staff, a potion, a shield, a helmet, a flame
// for a fire spell, ...) and painted in the colour its "iconColor" field gives, or the kind's default
// (health potions red, mana potions blue, gems by their stone, gear by its material, skills by their
// element). Each icon is named as the panels name it: the definition's `image`, else its name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/color.h"

namespace dm {

class ScriptableItem;
class ScriptableSkill;

namespace icons {

// "Sword", "Axe", "Dagger", "Bow", "Staff", "Shield", "Helmet", "Cap", "Hood", "Armour", "Robe", "Leggings",
// "Pauldrons", "Gloves", "Boots", "Arrow", "Potion", "Scroll", "Gem", "Rune", "Whistle", "Reins", "Pelt",
// "Bone", "Herb", "Ingot", "Coin", "Book", "Horn", "Pouch"; for skills "Slash", "Flame", "Frost", "Heal",
// "Shot", "Sweep", "Bash", "Shout", "Ward", "Eye", "Star", "Aura", "Spark".
std::string ItemPicture(const ScriptableItem& item);
std::string SkillPicture(const ScriptableSkill& skill);
Color ItemColor(const ScriptableItem& item);
Color SkillColor(const ScriptableSkill& skill);

// A square picture, RGBA rows from the top.
struct Picture {
    int size = 0;
    std::vector<uint8_t> rgba;
    uint32_t At(int x, int y) const;  // 0xRRGGBBAA
};
Picture Paint(std::string_view picture, Color color, int size = 40);

struct AtlasEntry {
    std::string name;
    int x = 0, y = 0, size = 0;
};
struct Atlas {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::vector<AtlasEntry> icons;
};
// Every item and skill of the current content, side by side.
Atlas BuildAtlas(int iconSize = 40);

}  // namespace icons
}  // namespace dm
