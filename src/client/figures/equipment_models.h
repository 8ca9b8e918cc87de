#pragma once
// The models of worn equipment, built in code. A model is a set of boxes, each bound to a bone by name:
// a rigid item (a sword, a shield, a helmet) names no bone and rides on its slot's location; a worn one
// (armour, gloves, boots) names the bones it covers and deforms with them, so it can only be put on a
// figure that has every one of those bones.
//
// The model of an item is its definition's `modelTemplate` when that names a known model, else the one
// its category and name suggest ("WeaponBow" a bow, "Head" a helmet or a cap, ...). Colours come from
// the material its name gives (iron, leather, silk, wood, ...).
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace dm {

class ScriptableItem;

namespace figures {

struct ModelPart {
    std::string bone;  // empty: the location the model is attached under
    Vector3 center;
    Vector3 size;
    Color color;
};

struct EquipmentModel {
    std::string name;  // the model's name ("Sword", "Helmet", ...)
    std::vector<ModelPart> parts;
    // A worn model's bones (the distinct non-empty bone names of its parts).
    std::vector<std::string> BoneNames() const;
};

// "Sword", "Axe", "Bow", "Staff", "Dagger", "Shield", "Helmet", "Cap", "Hood", "Armour", "Robe",
// "Leggings", "Pauldrons", "Gloves", "Boots", "Quiver".
const std::vector<std::string_view>& EquipmentModelNames();
// The model of that name in the material's colour; none for an unknown name.
std::optional<EquipmentModel> BuildEquipmentModel(std::string_view modelName, Color material);

// The model name for an item: its override when known, else from its category and name; empty when the
// item shows nothing (a ring, a material).
std::string ModelNameFor(const ScriptableItem& item);
// The colour of the material its name suggests, or of the colour its definition gives.
Color MaterialColor(const ScriptableItem& item);

}  // namespace figures
}  // namespace dm
