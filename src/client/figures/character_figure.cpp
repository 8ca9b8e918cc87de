/*
 * Turns an entity into a box figure that wears its equipment and moves with its state. LookOf
 * chooses body, colours and garb, For builds the figure from that look and fills its slots, and
 * Follow later refreshes the slots whose item changed. Worn models are stored as boxes tied to
 * bone indexes of this figure's own skeleton, so one set of posed frames serves body and equipment
 * alike. Update writes the current motion into clock_, which PoseNow reads for both Draw and
 * DrawnBounds; call Update first in a frame, or they show the previous motion.
 */
#include "client/figures/character_figure.h"

#include <algorithm>
#include <functional>

#include "client/world_view.h"
#include "engine/core/log.h"
#include "engine/render/renderer3d.h"
#include "world/character_classes.h"
#include "world/entity.h"
#include "world/monster/monster.h"
#include "world/npc/npc.h"
#include "world/player/player.h"

namespace dm::figures {

namespace {

bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }
// Scales brightness and keeps alpha; the result is not clamped, so a factor above 1 can push a
// channel past its range.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

const Color kSkin = Color::Hex(0xE0B48CFF);
const Color kBone = Color::Hex(0xE6DEC6FF);

// Locations that are not one bone: where a rigid model of such a slot would sit.
const std::map<std::string, std::string, std::less<>> kLocationBones{
    {"Legs", "Hips"}, {"Shoulders", "Chest"}, {"Hands", "RightHand"}, {"Feet", "RightFoot"}};

// The first word found wins and the match is case-sensitive, so the order of the tests matters:
// "Skeleton Lord" takes the bone colours of "Skeleton", not the violet of "Lord". A name that
// matches ignores both body and level.
BodyColors CreatureColors(std::string_view name, Body body, const Entity& entity) {
    if (Has(name, "Wolf")) return {Color::Hex(0x6E6A66FF), Color::Hex(0xA8A29AFF), kSkin, Color::Hex(0x202020FF)};
    if (Has(name, "Cub")) return {Color::Hex(0x9C8468FF), Color::Hex(0xD0C0A8FF), kSkin, Color::Hex(0x202020FF)};
    if (Has(name, "Strider")) return {Color::Hex(0xB8925AFF), Color::Hex(0xE0C898FF), kSkin, Color::Hex(0x3A2A1AFF)};
    if (Has(name, "Bandit")) return {Color::Hex(0x7A2E2AFF), Color::Hex(0x4A3A2AFF), kSkin, Color::Hex(0x1E1A18FF)};
    if (Has(name, "Ghoul")) return {Color::Hex(0x3E4434FF), Color::Hex(0x2E2A24FF), Color::Hex(0x9AAA82FF), Color::Hex(0x202018FF)};
    if (Has(name, "Skeleton")) return {Color::Hex(0x4A4038FF), Color::Hex(0x4A4038FF), kBone, Color::Hex(0x101010FF)};
    if (Has(name, "Lord")) return {Color::Hex(0x3E2A5AFF), Color::Hex(0x2A203AFF), Color::Hex(0x8A8A9AFF), Color::Hex(0xFF4030FF)};
    // Nobody named it: the body's own colours, a monster's main colour from its level.
    const Color main = entity.AsMonster() ? WorldPalette::Monster(entity.level.get()) : WorldPalette::Calm();
    switch (body) {
        case Body::Beast: return {Shade(main, 0.7f), main, kSkin, Color::Hex(0x202020FF)};
        case Body::Skeleton: return {Shade(main, 0.5f), Shade(main, 0.5f), kBone, Color::Hex(0x101010FF)};
        case Body::Floating: return {Shade(main, 0.55f), Shade(main, 0.35f), Color::Hex(0x30283AFF), Color::Hex(0xFFE060FF)};
        case Body::Brute: return {Shade(main, 0.8f), Color::Hex(0x5A5650FF), Color::Hex(0x8A847AFF), Color::Hex(0xFF7020FF)};
        case Body::Spider: return {Shade(main, 0.45f), Color::Hex(0x2A2420FF), kSkin, Color::Hex(0xE03020FF)};
        case Body::Humanoid: break;
    }
    return {main, Shade(main, 0.55f), kSkin, Color::Hex(0x4A3020FF)};
}

// A calm townsfolk colour picked by the name, so that NPCs differ from each other.
Color TownsColor(std::string_view name) {
    static const Color colours[] = {Color::Hex(0x8A6A3AFF), Color::Hex(0x3A6A8AFF), Color::Hex(0x6A8A3AFF),
                                    Color::Hex(0x8A3A5AFF), Color::Hex(0x5A4A8AFF), Color::Hex(0xB08A4AFF)};
    // The hash is reduced to an index into the table, so a name keeps its colour while the program
    // runs. std::hash may differ between standard libraries, so nothing beyond looks should depend
    // on the pick.
    return colours[std::hash<std::string_view>()(name) % std::size(colours)];
}

}  // namespace

// The steps build on each other: class or template name gives a first body, the entity's own body
// field may replace it, and creature colours come after that because they depend on the final
// body. An entity without a prototype name is judged by its own name.
FigureLook LookOf(const Entity& entity) {
    FigureLook look;
    const std::string& templateName = entity.prototypeName().empty() ? entity.name() : entity.prototypeName();
    if (const Player* player = entity.AsPlayer()) {
        const std::string& cls = player->className;
        // The class colour on the sleeves and, darker, on the trousers: it shows under any armour.
        const Color own = WorldPalette::PlayerClass(cls);
        look.colors = {own, Shade(own, 0.55f), kSkin, Color::Hex(0x4A2E1AFF)};
        if (cls == character_classes::kArcher) {
            look.garb = Garb::Hood;
        } else if (cls == character_classes::kMage) {
            look.garb = Garb::Robe;
            look.colors.accent = Color::Hex(0xD8D8E0FF);
        } else {
            look.colors.accent = Color::Hex(0x2A1A10FF);
        }
    } else {
        look.body = BodyFromTemplateName(templateName);
        if (dynamic_cast<const Npc*>(&entity)) {
            look.colors = {TownsColor(entity.name()), Color::Hex(0x4A3E30FF), kSkin, Color::Hex(0x6A6A6AFF)};
            look.garb = Has(entity.name(), "Elder") || Has(entity.name(), "Smith") ? Garb::None : Garb::Hood;
        }
    }
    // An empty or unknown name yields no body here, and the choice made above stands.
    if (const auto chosen = BodyNamed(entity.body); chosen) look.body = *chosen;
    if (!entity.AsPlayer() && !dynamic_cast<const Npc*>(&entity))
        look.colors = CreatureColors(templateName, look.body, entity);
    // Runs last so that it overrides the garb set earlier; on a body other than the humanoid the
    // word changes nothing here.
    if (look.body == Body::Humanoid && Has(templateName, "Bandit")) look.garb = Garb::Hood;
    return look;
}

// shown_ and seen_ run parallel to slots_ and are sized once here; the other methods index all
// three with the same slot number.
CharacterFigure::CharacterFigure(const FigureLook& look, std::vector<EquipmentInfo> slots)
    : look_(look), plan_(BuildBody(look.body, look.colors, look.garb)), slots_(std::move(slots)) {
    shown_.resize(slots_.size());
    seen_.resize(slots_.size());
    // Added after the plan was measured, so it does not change the extents ScaleFor uses. It sits
    // behind the chest, since bodies face +z, and is tilted by 15 degrees; a slot whose location
    // is "Quiver" then finds it like any other bone.
    if (plan_.skeleton.Find("Chest") >= 0) plan_.skeleton.AddBone("Quiver", "Chest", {0.12f, 0.36f, -0.19f}, Roll(-15));
}

CharacterFigure CharacterFigure::For(const Entity& entity) {
    const Player* player = entity.AsPlayer();
    CharacterFigure figure(LookOf(entity), player ? player->equipmentInfo : std::vector<EquipmentInfo>{});
    // Shifts the animation clock by id so that a group does not move in step: id 100 gives 3 *
    // 0.37 = 1.11 seconds. The remainder keeps the shift below 36 seconds.
    figure.phase_ = float(entity.id() % 97) * 0.37f;
    std::vector<ItemSlot> worn(entity.equipment.begin(), entity.equipment.end());
    for (size_t i = 0; i < figure.slots_.size(); ++i) figure.RefreshLocation(worn, i);
    return figure;
}

// Cheap enough to call often, as it compares item hashes and rebuilds a slot just on a difference.
// A changed amount of the same item is no difference until it drops to zero, which counts as
// empty, as does a slot past the end of the list.
void CharacterFigure::Follow(const std::vector<ItemSlot>& equipment) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        std::optional<int32_t> now;
        if (i < equipment.size() && equipment[i].amount > 0) now = equipment[i].item.hash;
        if (now != seen_[i]) OnEquipmentChanged(equipment, i);
    }
}

void CharacterFigure::OnEquipmentChanged(const std::vector<ItemSlot>& equipment, size_t index) {
    RefreshLocation(equipment, index);
}

// A bone with the location's own name comes first, then the alias table; -1 means that there is no
// place for a rigid part.
int CharacterFigure::LocationBone(const std::string& location) const {
    const int bone = plan_.skeleton.Find(location);
    if (bone >= 0) return bone;
    const auto alias = kLocationBones.find(location);
    return alias == kLocationBones.end() ? -1 : plan_.skeleton.Find(alias->second);
}

void CharacterFigure::RefreshLocation(const std::vector<ItemSlot>& equipment, size_t index) {
    if (index >= slots_.size()) return;
    const EquipmentInfo& info = slots_[index];
    const bool filled = index < equipment.size() && equipment[index].amount > 0;
    // Recorded before the early returns below, so an item that cannot be shown is not tried again,
    // nor its warning logged again, at the next Follow.
    seen_[index] = filled ? std::optional<int32_t>(equipment[index].item.hash) : std::nullopt;
    if (info.requiredCategory.empty() || info.location.empty()) return;
    Shown& shown = shown_[index];
    // Cleared before anything is looked up: every return after this leaves the slot bare instead
    // of showing the previous item.
    shown = {};
    if (!filled) return;
    const Registry<ScriptableItem>* items = ScriptableItem::dict();
    const ScriptableItem* item = items ? items->Find(equipment[index].item.hash) : nullptr;
    if (!item) return;  // newer content than this client's: nothing to show
    const std::string modelName = ModelNameFor(*item);
    const std::optional<EquipmentModel> model = BuildEquipmentModel(modelName, MaterialColor(*item));
    if (!model) return;
    const std::map<std::string, int>& bones = skinBones();
    // All bones are checked before any part is added, so a model is never half worn, and the
    // bones.at below cannot throw.
    for (const std::string& bone : model->BoneNames())
        if (!bones.count(bone)) {
            log::Warning("figure: the {} model of {} needs the bone {}, which this body lacks", model->name, item->Name(),
                      bone);
            return;
        }
    const int location = LocationBone(info.location);
    for (const ModelPart& part : model->parts) {
        // A part without a bone name is rigid and goes to the slot's location; a part with one
        // follows that bone, wherever the slot is.
        const int bone = part.bone.empty() ? location : bones.at(part.bone);
        if (bone < 0) continue;
        shown.parts.push_back({bone, part.center, part.size, part.color});
    }
    shown.model = model->name;
}

const std::string& CharacterFigure::ShownModel(size_t index) const {
    static const std::string none;
    return index < shown_.size() ? shown_[index].model : none;
}

void CharacterFigure::Update(const Entity& entity, double now) {
    clock_.time = float(now) + phase_;
    clock_.hit = 0;
    // Fades from 1 to 0 over 0.35 seconds: 0.07 seconds after a hit it is 0.8. A hit time still
    // ahead of now is ignored, as it would give a value above 1.
    if (entity.damageReceivedAt > 0 && now >= entity.damageReceivedAt && now - entity.damageReceivedAt < 0.35)
        clock_.hit = float(1 - (now - entity.damageReceivedAt) / 0.35);
    const std::string& state = entity.state();
    // Either sign of death is enough, and the return keeps casting and walking from replacing the
    // fall.
    if (entity.health() <= 0 || state == states::kDead) {
        // A body already lying when first seen (it died before this client saw it) does not fall again.
        if (deathSeen_ < 0) deathSeen_ = seenAlive_ ? now : now - 10;
        clock_.motion = Motion::Death;
        // The fall takes 0.6 seconds, so 0.3 seconds in gives 0.5. For a body first seen dead, the
        // ten seconds set above clamp this straight to 1.
        clock_.fallen = float(std::clamp((now - deathSeen_) / 0.6, 0.0, 1.0));
        return;
    }
    // Resets the mark so that an entity that revives and dies again falls anew.
    deathSeen_ = -1;
    seenAlive_ = true;
    clock_.fallen = 0;
    const int32_t current = entity.currentSkill.get();
    if (state == states::kCasting && current >= 0 && size_t(current) < entity.skills.size()) {
        const Skill& skill = entity.skills[size_t(current)];
        const ScriptableSkill* data = skill.FindData();
        const float castTime = data ? data->castTime.Get(skill.level) : 0;
        clock_.motion = current == 0 ? Motion::Attack : Motion::Cast;
        // With a 2 second cast and 0.5 seconds left this is 1 - 0.25 = 0.75. Casts of 0.05 seconds
        // or less, or skills without data, would divide by almost nothing, so they loop a
        // half-second cycle instead.
        clock_.progress = castTime > 0.05f ? std::clamp(1.0f - float(skill.castTimeEnd - now) / castTime, 0.0f, 1.0f)
                                           : std::fmod(clock_.time * 2.0f, 1.0f);
        return;
    }
    clock_.progress = 0;
    clock_.motion = state == states::kMoving ? Motion::Walk : Motion::Idle;
}

// The smaller ratio wins, so the body keeps its proportions and fits both limits. A plan 1.9 high
// and 0.8 across in a collider of radius 0.3 and height 1.9 gets min(1, 0.6 / 0.8) = 0.75.
float CharacterFigure::ScaleFor(float radius, float height) const {
    const float across = std::max({plan_.width, plan_.length, 0.01f});
    return std::min(height / plan_.height, 2 * radius / across);
}

// Writes the pose into the figure's own skeleton, which is why Draw and DrawnBounds are not const.
// The seated legs must be set after Animate, because they replace the turns it gave them.
std::vector<Skeleton::Frame> CharacterFigure::PoseNow(Vector3 feet, Quaternion facing, float scale) {
    Animate(plan_.skeleton, look_.body, clock_);
    if (seated_) {
        // Astride a mount: the legs forward, no walking.
        for (const char* leg : {"LeftLeg", "RightLeg"})
            if (const int i = plan_.skeleton.Find(leg); i >= 0)
                plan_.skeleton.bones()[size_t(i)].turn = Pitch(80) * Roll(leg[0] == 'L' ? -12 : 12);
    }
    // The lift is in body units, so it is scaled before it joins the world position.
    const Vector3 origin = feet + Vector3{0, RootLift(look_.body, clock_) * scale, 0};
    return plan_.skeleton.Pose(origin, facing * RootTurn(look_.body, clock_), scale);
}

void CharacterFigure::Draw(Renderer3D& renderer, Vector3 feet, Quaternion facing, float radius, float height,
                           bool detailed) {
    const float scale = ScaleFor(radius, height);
    const auto frames = PoseNow(feet, facing, scale);
    const float smallest = detailed ? 0 : 0.1f;
    DrawParts(renderer, frames, plan_.skeleton.parts(), scale, smallest);
    for (const Shown& shown : shown_) DrawParts(renderer, frames, shown.parts, scale, smallest);
}

// Takes the same scale and pose as Draw, worn items included, but has no size threshold, so it
// also covers small pieces that a distant Draw leaves out.
Bounds CharacterFigure::DrawnBounds(Vector3 feet, Quaternion facing, float radius, float height) {
    const float scale = ScaleFor(radius, height);
    const auto frames = PoseNow(feet, facing, scale);
    std::vector<Part> all = plan_.skeleton.parts();
    for (const Shown& shown : shown_) all.insert(all.end(), shown.parts.begin(), shown.parts.end());
    return PartsBounds(frames, all, scale);
}

}  // namespace dm::figures
