#pragma once
// CharacterFigure: the drawn body of one entity on a client. It is built once from the entity's look
// (body, colours, the class's garb), keeps the skeleton's bones by name (`skinBones`) and shows the
// synchronized equipment on them: each equipment slot with a location is refreshed when the figure is
// made and again whenever that slot's item changes (`OnEquipmentChanged` -> `RefreshLocation`). Each
// frame `Update` picks the motion from the entity's state, skill and last hit, and `Draw` poses the
// skeleton and adds its boxes, scaled into the entity's collider.
#include <map>
#include <string>
#include <vector>

#include "client/figures/body_plans.h"
#include "client/figures/equipment_models.h"
#include "client/figures/figure_motion.h"
#include "content/item_records.h"
#include "world/equipment_info.h"

namespace dm {

class Entity;
class Renderer3D;

namespace figures {

struct FigureLook {
    Body body = Body::Humanoid;
    BodyColors colors;
    Garb garb = Garb::None;
};

// The look of an entity: a player's by its class, a creature's by its template's "body" field or
// else its template name, with colours from its name (and level, for monsters nobody named).
FigureLook LookOf(const Entity& entity);

class CharacterFigure {
public:
    CharacterFigure(const FigureLook& look, std::vector<EquipmentInfo> slots);
    // For that entity: its look and, for a player, its equipment slots (refreshed at once).
    static CharacterFigure For(const Entity& entity);

    Body body() const { return look_.body; }
    const std::map<std::string, int>& skinBones() const { return plan_.skeleton.skinBones(); }

    // Compares the equipment with what is shown and refreshes each slot that changed.
    void Follow(const std::vector<ItemSlot>& equipment);
    void OnEquipmentChanged(const std::vector<ItemSlot>& equipment, size_t index);
    // Removes what the slot's location shows and puts the slot's item model there (nothing for an
    // empty slot, a slot without a location or an item without a model). A worn model whose bones the
    // figure lacks is left off with a warning.
    void RefreshLocation(const std::vector<ItemSlot>& equipment, size_t index);
    // The model shown for a slot ("" for none).
    const std::string& ShownModel(size_t index) const;

    // The motion of this moment from the entity's synchronized state.
    void Update(const Entity& entity, double now);
    const MotionClock& clock() const { return clock_; }
    void SetSeated(bool seated) { seated_ = seated; }

    // Poses the figure standing at `feet` facing `facing` and adds its boxes, scaled to fit a body of
    // that radius and height; without `detailed`, its smallest pieces (eyes, ears, buckles) stay out,
    // for figures too far away to show them.
    void Draw(Renderer3D& renderer, Vector3 feet, Quaternion facing, float radius, float height, bool detailed = true);
    // The box around what Draw would add there now.
    Bounds DrawnBounds(Vector3 feet, Quaternion facing, float radius, float height);
    // The scale Draw uses for a body of that radius and height.
    float ScaleFor(float radius, float height) const;

private:
    struct Shown {
        std::string model;
        std::vector<Part> parts;
    };
    int LocationBone(const std::string& location) const;
    std::vector<Skeleton::Frame> PoseNow(Vector3 feet, Quaternion facing, float scale);

    FigureLook look_;
    BodyPlan plan_;
    std::vector<EquipmentInfo> slots_;
    std::vector<Shown> shown_;
    std::vector<std::optional<int32_t>> seen_;  // item hash per slot as last shown; none for empty
    MotionClock clock_;
    double deathSeen_ = -1;
    bool seenAlive_ = false;
    float phase_ = 0;
    bool seated_ = false;
};

}  // namespace figures
}  // namespace dm
