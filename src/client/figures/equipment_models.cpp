/*
 * Describes wearable items as small sets of coloured boxes and decides which set and colour an
 * item gets. ModelNameFor turns an item into a model name, MaterialColor gives its main colour,
 * and BuildEquipmentModel makes the boxes from the two. Boxes without a bone name are rigid and
 * are placed by the slot that wears them, while the others name the bone they move with. Nothing
 * is cached here, so each build returns a fresh model that the caller owns.
 */
#include "client/figures/equipment_models.h"

#include <algorithm>

#include "content/scriptable_item.h"

namespace dm::figures {

namespace {

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
// A text shorter than the prefix is simply no match, since substr clamps the length.
bool Starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

const Color kSteel = Color::Hex(0xA8ADB5FF);
const Color kWood = Color::Hex(0x8A5A2EFF);
const Color kLeather = Color::Hex(0x7A4E2CFF);
const Color kGold = Color::Hex(0xE0B040FF);

// Both sides of a pair of bones.
void Pair(EquipmentModel& m, const char* left, const char* right, Vector3 center, Vector3 size, Color color) {
    // The centre is given for the right side and its x is negated for the left, so 0.02 on the
    // right becomes -0.02 on the left. The size is shared.
    m.parts.push_back({left, {-center.x, center.y, center.z}, size, color});
    m.parts.push_back({right, center, size, color});
}

}  // namespace

// Lists the bones a wearer must have, without repeats and in order of first use; Gloves give
// LeftHand, RightHand, LeftArm, RightArm. Rigid parts need none, so a wholly rigid model returns
// an empty list.
std::vector<std::string> EquipmentModel::BoneNames() const {
    std::vector<std::string> names;
    for (const ModelPart& p : parts)
        if (!p.bone.empty() && std::find(names.begin(), names.end(), p.bone) == names.end()) names.push_back(p.bone);
    return names;
}

// These are the names an item may choose directly in ModelNameFor. Keep them in step with the
// branches of BuildEquipmentModel: a name listed here without a branch there yields no model.
const std::vector<std::string_view>& EquipmentModelNames() {
    static const std::vector<std::string_view> names{"Sword",  "Axe",      "Bow",    "Staff",   "Dagger", "Shield",
                                                     "Helmet", "Cap",      "Hood",   "Armour",  "Robe",   "Leggings",
                                                     "Pauldrons", "Gloves", "Boots", "Quiver"};
    return names;
}

// An unknown name, the empty one included, gives nullopt. The colour is the item's main material;
// details such as grips, gold trim and bow strings keep fixed colours, and a Quiver does not use
// it at all.
std::optional<EquipmentModel> BuildEquipmentModel(std::string_view name, Color c) {
    EquipmentModel m;
    m.name = std::string(name);
    auto rigid = [&](Vector3 center, Vector3 size, Color color) { m.parts.push_back({"", center, size, color}); };
    // Rigid items are given in the frame of the hand, head or back they are held on: a hanging arm's
    // hand has -y down the arm and +z ahead, so a blade held in it points ahead.
    if (name == "Sword") {
        rigid({0, -0.05f, 0}, {0.045f, 0.045f, 0.16f}, kLeather);
        rigid({0, -0.05f, 0.1f}, {0.24f, 0.04f, 0.05f}, kGold);
        // Sizes are full lengths around the centre, so the blade runs from 0.13 to 0.99 along z
        // and starts just beyond the guard, which ends at 0.125.
        rigid({0, -0.05f, 0.56f}, {0.07f, 0.025f, 0.86f}, c);
        rigid({0, -0.05f, -0.09f}, {0.06f, 0.06f, 0.05f}, kGold);
    } else if (name == "Dagger") {
        rigid({0, -0.05f, 0}, {0.04f, 0.04f, 0.12f}, kLeather);
        rigid({0, -0.05f, 0.24f}, {0.05f, 0.02f, 0.36f}, c);
    } else if (name == "Axe") {
        rigid({0, -0.05f, 0.3f}, {0.05f, 0.05f, 0.8f}, kWood);
        // Centred above the shaft, so the head reaches from -0.06 to 0.22 in y and sticks out to
        // one side.
        rigid({0, 0.08f, 0.62f}, {0.03f, 0.28f, 0.2f}, c);
    } else if (name == "Bow") {
        rigid({0, -0.05f, 0.04f}, {0.05f, 0.16f, 0.06f}, kLeather);
        rigid({0, 0.3f, 0.1f}, {0.04f, 0.56f, 0.05f}, c);
        rigid({0, -0.4f, 0.1f}, {0.04f, 0.56f, 0.05f}, c);
        // Set behind the limbs, which are at z 0.1, on the side nearer the archer.
        rigid({0, -0.05f, -0.02f}, {0.01f, 1.2f, 0.01f}, Color::Hex(0xE8E0C8FF));  // the string
    } else if (name == "Staff") {
        rigid({0, 0.25f, 0.05f}, {0.05f, 1.7f, 0.05f}, c);
        rigid({0, 1.14f, 0.05f}, {0.1f, 0.1f, 0.1f}, Shade(c, 0.7f));
        rigid({0, 1.26f, 0.05f}, {0.14f, 0.14f, 0.14f}, Color::Hex(0x70D8FFFF));
    } else if (name == "Shield") {
        // The plate, its band and the boss step outwards along -x, each reaching a little further
        // than the last, so that none is buried in the one beneath.
        rigid({-0.08f, 0.1f, 0.06f}, {0.05f, 0.56f, 0.46f}, c);
        rigid({-0.11f, 0.1f, 0.06f}, {0.03f, 0.6f, 0.06f}, Shade(c, 0.65f));
        rigid({-0.12f, 0.1f, 0.06f}, {0.04f, 0.12f, 0.12f}, kSteel);
    } else if (name == "Helmet") {
        rigid({0, 0.25f, 0}, {0.31f, 0.18f, 0.32f}, c);
        rigid({0, 0.13f, 0.15f}, {0.045f, 0.13f, 0.03f}, Shade(c, 0.8f));
        rigid({0, 0.37f, -0.01f}, {0.05f, 0.07f, 0.28f}, Shade(c, 0.7f));
        rigid({-0.14f, 0.1f, 0}, {0.03f, 0.16f, 0.2f}, c);
        rigid({0.14f, 0.1f, 0}, {0.03f, 0.16f, 0.2f}, c);
    } else if (name == "Cap") {
        rigid({0, 0.28f, -0.01f}, {0.3f, 0.1f, 0.3f}, c);
        rigid({0, 0.24f, 0.16f}, {0.24f, 0.03f, 0.08f}, Shade(c, 0.8f));
    } else if (name == "Hood") {
        rigid({0, 0.2f, -0.04f}, {0.32f, 0.34f, 0.28f}, c);
    } else if (name == "Armour") {
        m.parts.push_back({"Chest", {0, 0.26f, 0}, {0.53f, 0.46f, 0.32f}, c});
        // Slightly deeper than the breastplate, 0.33 against 0.32, so the belt shows at front and
        // back.
        m.parts.push_back({"Chest", {0, 0.04f, 0}, {0.5f, 0.08f, 0.33f}, Shade(c, 0.6f)});
        Pair(m, "LeftArm", "RightArm", {0, -0.15f, 0}, {0.16f, 0.3f, 0.17f}, c);
    } else if (name == "Robe") {
        m.parts.push_back({"Chest", {0, 0.24f, 0}, {0.52f, 0.52f, 0.31f}, c});
        // Hung from the hips, not the legs, so the skirt stays one piece while the legs move.
        m.parts.push_back({"Hips", {0, -0.4f, 0}, {0.52f, 0.68f, 0.36f}, c});
        m.parts.push_back({"Chest", {0, 0.04f, 0}, {0.5f, 0.06f, 0.32f}, kGold});
        Pair(m, "LeftArm", "RightArm", {0, -0.3f, 0}, {0.16f, 0.6f, 0.17f}, c);
    } else if (name == "Leggings") {
        m.parts.push_back({"Hips", {0, 0, 0}, {0.45f, 0.24f, 0.28f}, c});
        Pair(m, "LeftLeg", "RightLeg", {0, -0.38f, 0}, {0.19f, 0.72f, 0.2f}, c);
    } else if (name == "Pauldrons") {
        Pair(m, "LeftArm", "RightArm", {0.02f, 0.0f, 0}, {0.22f, 0.13f, 0.23f}, c);
    } else if (name == "Gloves") {
        Pair(m, "LeftHand", "RightHand", {0, -0.03f, 0}, {0.13f, 0.15f, 0.13f}, c);
        Pair(m, "LeftArm", "RightArm", {0, -0.54f, 0}, {0.15f, 0.1f, 0.16f}, Shade(c, 0.8f));
    } else if (name == "Boots") {
        Pair(m, "LeftFoot", "RightFoot", {0, 0.0f, 0.05f}, {0.18f, 0.12f, 0.3f}, c);
        // Reaches from -0.63 to -0.85 down the leg and so overlaps Leggings, which end at -0.74,
        // leaving no gap between the two.
        Pair(m, "LeftLeg", "RightLeg", {0, -0.74f, 0}, {0.19f, 0.22f, 0.2f}, c);
    } else if (name == "Quiver") {
        rigid({0, 0, 0}, {0.13f, 0.48f, 0.13f}, kLeather);
        // Three shafts at x -0.03, 0 and 0.03; their lower ends at 0.23 lie just inside the
        // quiver, whose top is at 0.24.
        for (int i = 0; i < 3; ++i)
            rigid({-0.03f + 0.03f * float(i), 0.3f, 0.0f}, {0.02f, 0.14f, 0.02f}, Color::Hex(0xE8E0C8FF));
    } else {
        return std::nullopt;
    }
    return m;
}

// A known name from ModelTemplate wins; an unknown one is ignored and the category decides. An
// item without a category, or with one not handled here, gets an empty name, for which no model is
// built.
std::string ModelNameFor(const ScriptableItem& item) {
    const std::string chosen = item.ModelTemplate();
    const auto& names = EquipmentModelNames();
    if (std::find(names.begin(), names.end(), std::string_view(chosen)) != names.end()) return chosen;
    const std::optional<std::string> worn = item.EquipmentCategory();
    if (!worn) return {};
    const std::string_view category = *worn, n = item.Name();
    if (Starts(category, "WeaponBow")) return "Bow";
    if (Starts(category, "WeaponStaff") || Starts(category, "WeaponWand")) return "Staff";
    if (Starts(category, "WeaponAxe")) return "Axe";
    if (Starts(category, "WeaponDagger")) return "Dagger";
    // Must follow the specific weapon prefixes, since it matches them too and would turn bows and
    // staffs into swords.
    if (Starts(category, "Weapon")) return "Sword";
    if (Starts(category, "Head")) {
        // Tested before the materials, so a "Leather Hood" is a Hood and not a Cap.
        if (Has(n, "Hood") || Has(n, "Cowl")) return "Hood";
        return Has(n, "Cap") || Has(n, "Leather") ? "Cap" : "Helmet";
    }
    if (Starts(category, "Chest")) return Has(n, "Robe") || Has(n, "Silk") || Has(n, "Vestment") ? "Robe" : "Armour";
    if (Starts(category, "Legs")) return "Leggings";
    if (Starts(category, "Shield")) return "Shield";
    if (Starts(category, "Shoulders")) return "Pauldrons";
    if (Starts(category, "Hands")) return "Gloves";
    if (Starts(category, "Feet")) return "Boots";
    if (Starts(category, "Ammo")) return "Quiver";
    return {};
}

// The first matching word decides, so the order ranks the words: "Iron Bow" is steel because metal
// is tested before wood, while "Bone Staff" comes out as wood. Matching is case-sensitive, and a
// name with none of the words is steel.
Color MaterialColor(const ScriptableItem& item) {
    const std::string_view n = item.Name();
    if (Has(n, "Archmage")) return Color::Hex(0x3A3AA8FF);
    if (Has(n, "Silk")) return Color::Hex(0x7A3EA8FF);
    if (Has(n, "Knight")) return Color::Hex(0xD8DCE4FF);
    if (Has(n, "Iron") || Has(n, "Chain") || Has(n, "Steel") || Has(n, "Plate")) return kSteel;
    if (Has(n, "Leather") || Has(n, "Hide")) return kLeather;
    if (Has(n, "Wood") || Has(n, "Oak") || Has(n, "Bow") || Has(n, "Staff") || Has(n, "Training")) return kWood;
    if (Has(n, "Bone")) return Color::Hex(0xE6DEC6FF);
    return kSteel;
}

}  // namespace dm::figures
