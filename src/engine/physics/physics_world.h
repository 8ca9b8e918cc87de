#pragma once
// PhysicsWorld: the colliders of one world, where their owners stand, and the questions the game asks about
// them: overlaps, ray casts, bounds and closest points, and trigger contacts at each fixed step. It has no
// dynamics: nothing moves unless its owner is moved.
//
// Every query costs what the neighbourhood it covers holds, not what the world holds: colliders are listed in
// a uniform grid over the ground plane, and rays walk that grid cell by cell.
//
// Not thread-safe, queries included (they keep scratch state): the main loop is the only caller.
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object_id.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape.h"
#include "engine/physics/trigger_events.h"
#include "engine/physics/uniform_grid.h"

namespace dm::physics {

struct PhysicsSettings {
    float cellSize = 10.0f;               // metres; a cell about as wide as a typical query keeps both cheap
    bool triggersReportTriggers = false;  // volumes such as safe zones and aggro areas seldom care for each other
};

// Whether a query sees trigger volumes. By default queries ask about solid things; triggers speak through Step().
enum class TriggerQuery : uint8_t { Ignore, Collide };

struct RayHit {
    ColliderId collider = kNoCollider;
    ObjectId owner = kNoObject;
    Vector3 point;
    float distance = 0;
    Vector3 normal;  // unit length, out of the collider
};

class PhysicsWorld {
public:
    explicit PhysicsWorld(PhysicsSettings settings = {});

    // Adds a collider at its owner's current pose (the origin, unrotated, until the owner's first SetPose; a
    // collider without owner stays there). Logs and returns kNoCollider when the description is unusable.
    ColliderId Add(const ColliderDesc& desc);
    // False, logged, for an unknown id. The collider's trigger contacts end with Exit at the next Step.
    bool Remove(ColliderId id);
    // Removes every collider of `owner` and forgets its pose.
    void RemoveOwner(ObjectId owner);
    // A disabled collider is seen by no query and no trigger; its contacts end with Exit at the next Step.
    bool SetEnabled(ColliderId id, bool enabled);
    // Moves every collider of `owner`, and places those it gets later. Ignored, logged, for a position out of
    // the world or a rotation that is zero or not finite; the rotation need not be of unit length.
    void SetPose(ObjectId owner, Vector3 position, Quaternion rotation = Quaternion::Identity());

    // The description as added (with its current enabled flag), or null for an unknown id.
    const ColliderDesc* Find(ColliderId id) const;
    size_t ColliderCount() const { return slotById_.size(); }

    // Geometry of one collider, enabled or not; nullopt, logged, for an unknown id.
    std::optional<Bounds> WorldBounds(ColliderId id) const;
    // The point of the collider closest to `point`; `point` itself when it is inside.
    std::optional<Vector3> ClosestPoint(ColliderId id, Vector3 point) const;

    // Queries see enabled colliders whose layer is in `layers`; touching counts. Results are sorted by id.
    // Bad arguments (negative sizes, values not finite or out of the world) log and give no result.
    std::vector<ColliderId> OverlapSphere(Vector3 center, float radius, LayerMask layers = kAllLayers,
                                          TriggerQuery triggers = TriggerQuery::Ignore) const;
    std::vector<ColliderId> OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                       LayerMask layers = kAllLayers,
                                       TriggerQuery triggers = TriggerQuery::Ignore) const;
    // The nearest collider the ray enters within maxDistance; on a tie in distance, the lower id. `direction`
    // need not be of unit length. Colliders the ray starts inside are not hit, nor is anything behind it.
    std::optional<RayHit> Raycast(Vector3 origin, Vector3 direction,
                                  float maxDistance = std::numeric_limits<float>::infinity(),
                                  LayerMask layers = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    // Every collider the ray enters within maxDistance, nearest first.
    std::vector<RayHit> RaycastAll(Vector3 origin, Vector3 direction,
                                   float maxDistance = std::numeric_limits<float>::infinity(),
                                   LayerMask layers = kAllLayers, TriggerQuery triggers = TriggerQuery::Ignore) const;
    // The distinct owners of `colliders` in order of first appearance, skipping unknown ids and no owner.
    std::vector<ObjectId> OwnersOf(const std::vector<ColliderId>& colliders) const;

    // The fixed step (every 0.02 s of the frame loop): finds which (trigger, other collider) pairs overlap now
    // and returns this step's events, ordered by trigger id then other id: Enter on the first
    // step of a contact, Stay on every later one, Exit on the first step after it ended or after either
    // collider was removed or disabled. A trigger reports the enabled colliders on its triggerMask, except
    // those of its own owner and, unless the settings ask for them, other triggers. The list stays valid until
    // the next Step; changing the world while reading it is safe.
    const std::vector<TriggerEvent>& Step();

private:
    // What every query reads for every candidate, packed apart from the rest so that a crowded neighbourhood
    // costs one cache line per collider until its bounds say it is worth a closer look.
    struct Hot {
        Vector3 min;
        mutable uint32_t visited = 0;  // the last query that looked at it, so that each query sees it once
        Vector3 max;
        uint32_t flags = 0;  // layer, enabled and trigger bits; 0 while the slot is free
    };
    struct Slot {
        ColliderId id = kNoCollider;  // kNoCollider while the slot is free
        ColliderDesc desc;
        Bounds bounds;
        CellRange cells;
    };
    struct Owner {
        Pose pose;
        std::vector<uint32_t> slots;
    };

    const Slot* Lookup(ColliderId id, const char* action) const;
    void Place(uint32_t slot);
    void Place(uint32_t slot, const Pose& pose);
    void UpdateFlags(uint32_t slot);
    // Fills candidates_ with each slot listed near `range` once.
    void CollectCandidates(const CellRange& range) const;
    bool Sees(uint32_t slot, LayerMask layers, TriggerQuery triggers) const;
    static bool Meet(const Hot& h, Vector3 min, Vector3 max) {
        return h.min.x <= max.x && min.x <= h.max.x && h.min.y <= max.y && min.y <= h.max.y && h.min.z <= max.z &&
               min.z <= h.max.z;
    }
    bool ReportsContact(uint32_t trigger, uint32_t other) const;
    std::vector<ColliderId> Overlap(const WorldShape& query, LayerMask layers, TriggerQuery triggers) const;
    void CastRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layers, TriggerQuery triggers,
                 bool all, std::vector<RayHit>& hits) const;
    uint32_t NextStamp() const;

    PhysicsSettings settings_;
    UniformGrid grid_;
    // Three arrays indexed by slot: hot_ for the broad test, shapes_ for the exact one, slots_ for the rest.
    std::vector<Hot> hot_;
    std::vector<WorldShape> shapes_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<ColliderId, uint32_t> slotById_;
    std::unordered_map<ObjectId, Owner> owners_;
    std::vector<uint32_t> triggerSlots_;
    std::vector<TriggerContact> contacts_, nextContacts_;
    std::vector<TriggerEvent> events_;
    ColliderId nextId_ = 1;
    mutable uint32_t stamp_ = 0;
    mutable std::vector<uint32_t> candidates_;
};

}  // namespace dm::physics
