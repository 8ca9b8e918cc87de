/*
 * Stores colliders in numbered slots and keeps the slot arrays, the grid and the lookup maps in
 * step as colliders come, move and go. Add and SetPose both lead to Place, which rebuilds the
 * world shape, the widened bounds and the grid listing from the owner's pose. Queries filter slots
 * with Sees, which reads packed flags, so a changed description takes effect there only after
 * UpdateFlags. A removed slot goes on a free list and is reused under a new id.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace dm::physics {

namespace {
// Layers 0 to 31 fit in the low five bits, with the flags above them: a live, enabled trigger on
// layer 3 has 0x80 + 0x40 + 0x20 + 3 = 0xe3.
constexpr uint32_t kLayerBits = 0x1f;
constexpr uint32_t kEnabledFlag = 1u << 5;
constexpr uint32_t kTriggerFlag = 1u << 6;
constexpr uint32_t kLiveFlag = 1u << 7;
// The broad test's bounds are this much wider than the shape's, so that rounding can never make it reject a
// pair that the exact test would call touching.
constexpr float kBoundsSlack = 1e-4f;

bool InWorld(Vector3 v) {
    auto ok = [](float f) { return std::isfinite(f) && std::abs(f) <= kWorldLimit; };
    return ok(v.x) && ok(v.y) && ok(v.z);
}
}  // namespace

PhysicsWorld::PhysicsWorld(PhysicsSettings settings) : settings_(settings), grid_(settings.cellSize) {}

ColliderId PhysicsWorld::Add(const ColliderDesc& desc) {
    if (std::string problem = DescribeProblem(desc); !problem.empty()) {
        log::Error("physics: collider of owner {} refused: {}", desc.owner, problem);
        return kNoCollider;
    }
    // The counter wraps to 0 after the highest id is given out; stopping there keeps ids from
    // being used twice.
    if (nextId_ == kNoCollider) {
        log::Error("physics: collider ids are used up");
        return kNoCollider;
    }
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = uint32_t(slots_.size());
        slots_.emplace_back();
        hot_.emplace_back();
        shapes_.emplace_back();
    }
    Slot& s = slots_[slot];
    s.id = nextId_++;
    s.desc = desc;
    s.cells = {};
    slotById_[s.id] = slot;
    if (desc.owner != kNoObject) owners_[desc.owner].slots.push_back(slot);
    if (desc.isTrigger) triggerSlots_.push_back(slot);
    UpdateFlags(slot);
    Place(slot);
    return s.id;
}

bool PhysicsWorld::Remove(ColliderId id) {
    auto it = slotById_.find(id);
    if (it == slotById_.end()) {
        log::Warning("physics: cannot remove unknown collider {}", id);
        return false;
    }
    uint32_t slot = it->second;
    Slot& s = slots_[slot];
    // Needs the cell range that the reset of the slot below wipes.
    grid_.Remove(slot, s.cells);
    auto erase = [slot](std::vector<uint32_t>& v) { v.erase(std::remove(v.begin(), v.end(), slot), v.end()); };
    if (s.desc.owner != kNoObject) {
        if (auto owner = owners_.find(s.desc.owner); owner != owners_.end()) erase(owner->second.slots);
    }
    if (s.desc.isTrigger) erase(triggerSlots_);
    slotById_.erase(it);
    s = Slot{};
    // The old bounds stay behind, but without the enabled bit Sees rejects the slot until it is
    // reused.
    hot_[slot].flags = 0;
    freeSlots_.push_back(slot);
    return true;
}

void PhysicsWorld::RemoveOwner(ObjectId owner) {
    auto it = owners_.find(owner);
    if (it == owners_.end()) return;
    // A copy, because Remove erases from the owner's own list while this loop runs.
    std::vector<uint32_t> slots = it->second.slots;
    for (uint32_t slot : slots) Remove(slots_[slot].id);
    owners_.erase(owner);
}

bool PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    auto it = slotById_.find(id);
    if (it == slotById_.end()) {
        log::Warning("physics: cannot enable or disable unknown collider {}", id);
        return false;
    }
    slots_[it->second].desc.enabled = enabled;
    // The grid listing stays, so enabling again needs no placement. Both copies of the flag must
    // change: Step reads the description for the trigger itself, Sees reads the packed bits.
    UpdateFlags(it->second);
    return true;
}

void PhysicsWorld::SetPose(ObjectId owner, Vector3 position, Quaternion rotation) {
    if (owner == kNoObject) {
        log::Warning("physics: a pose needs an owner");
        return;
    }
    if (!InWorld(position) || !NormalizeRotation(rotation)) {
        log::Warning("physics: pose of owner {} refused: position out of the world or unusable rotation", owner);
        return;
    }
    // Creates the record even for an owner without colliders, so that a later Add starts at this
    // pose.
    Owner& record = owners_[owner];
    record.pose = {position, rotation};
    for (uint32_t slot : record.slots) Place(slot, record.pose);
}

void PhysicsWorld::Place(uint32_t slot) {
    const ObjectId owner = slots_[slot].desc.owner;
    Place(slot, owner != kNoObject ? owners_[owner].pose : Pose{});
}

void PhysicsWorld::Place(uint32_t slot, const Pose& pose) {
    Slot& s = slots_[slot];
    shapes_[slot] = PlaceShape(s.desc, pose);
    s.bounds = ShapeBounds(shapes_[slot]);
    Vector3 slack{kBoundsSlack, kBoundsSlack, kBoundsSlack};
    hot_[slot].min = s.bounds.Min() - slack;
    hot_[slot].max = s.bounds.Max() + slack;
    CellRange cells = grid_.RangeOf(s.bounds);
    // Most moves stay within the same cells, and those cost no grid work at all.
    if (cells == s.cells) return;
    grid_.Remove(slot, s.cells);
    grid_.Insert(slot, cells);
    s.cells = cells;
}

void PhysicsWorld::UpdateFlags(uint32_t slot) {
    const ColliderDesc& d = slots_[slot].desc;
    hot_[slot].flags = kLiveFlag | (uint32_t(d.layer) & kLayerBits) | (d.enabled ? kEnabledFlag : 0) |
                       (d.isTrigger ? kTriggerFlag : 0);
}

const PhysicsWorld::Slot* PhysicsWorld::Lookup(ColliderId id, const char* action) const {
    auto it = slotById_.find(id);
    if (it == slotById_.end()) {
        log::Warning("physics: {} of unknown collider {}", action, id);
        return nullptr;
    }
    return &slots_[it->second];
}

// The pointer leads into slots_, so use it before the next Add, which may move the array, and
// before this collider is removed.
const ColliderDesc* PhysicsWorld::Find(ColliderId id) const {
    auto it = slotById_.find(id);
    return it == slotById_.end() ? nullptr : &slots_[it->second].desc;
}

std::optional<Bounds> PhysicsWorld::WorldBounds(ColliderId id) const {
    const Slot* s = Lookup(id, "bounds");
    if (!s) return std::nullopt;
    return s->bounds;
}

std::optional<Vector3> PhysicsWorld::ClosestPoint(ColliderId id, Vector3 point) const {
    const Slot* s = Lookup(id, "closest point");
    if (!s) return std::nullopt;
    // shapes_ and slots_ share their index, so the slot's offset in its array picks the shape.
    return ShapeClosestPoint(shapes_[size_t(s - slots_.data())], point);
}

std::vector<ObjectId> PhysicsWorld::OwnersOf(const std::vector<ColliderId>& colliders) const {
    std::vector<ObjectId> owners;
    for (ColliderId id : colliders) {
        const ColliderDesc* desc = Find(id);
        if (!desc || desc->owner == kNoObject) continue;
        if (std::find(owners.begin(), owners.end(), desc->owner) == owners.end()) owners.push_back(desc->owner);
    }
    return owners;
}

uint32_t PhysicsWorld::NextStamp() const {
    // Stamp 0 is what a new Hot starts with, so it is skipped. On wrapping, the marks are cleared,
    // as an old one could equal a new stamp and hide its collider.
    if (++stamp_ == 0) {
        for (const Hot& h : hot_) h.visited = 0;
        stamp_ = 1;
    }
    return stamp_;
}

void PhysicsWorld::CollectCandidates(const CellRange& range) const {
    candidates_.clear();
    uint32_t stamp = NextStamp();
    grid_.ForEachNear(range, [&](uint32_t slot) {
        const Hot& h = hot_[slot];
        if (h.visited == stamp) return;
        h.visited = stamp;
        candidates_.push_back(slot);
    });
}

// A free slot has flags 0 and fails the first check. For layer 3 the mask is shifted right by 3
// and its lowest bit decides.
bool PhysicsWorld::Sees(uint32_t slot, LayerMask layers, TriggerQuery triggers) const {
    uint32_t flags = hot_[slot].flags;
    return (flags & kEnabledFlag) != 0 && ((layers >> (flags & kLayerBits)) & 1u) != 0 &&
           ((flags & kTriggerFlag) == 0 || triggers == TriggerQuery::Collide);
}

}  // namespace dm::physics
