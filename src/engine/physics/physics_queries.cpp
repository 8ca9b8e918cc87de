// Overlap and ray queries of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_overlap.h"
#include "engine/physics/shape_raycast.h"

namespace dm::physics {

namespace {
bool Usable(float f) { return std::isfinite(f) && std::abs(f) <= kWorldLimit; }
bool Usable(Vector3 v) { return Usable(v.x) && Usable(v.y) && Usable(v.z); }
}  // namespace

std::vector<ColliderId> PhysicsWorld::OverlapSphere(Vector3 center, float radius, LayerMask layers,
                                                    TriggerQuery triggers) const {
    if (!Usable(center) || !Usable(radius) || radius < 0) {
        log::Warning("physics: overlap sphere refused: centre or radius unusable");
        return {};
    }
    return Overlap(SphereShape(center, radius), layers, triggers);
}

std::vector<ColliderId> PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion rotation,
                                                 LayerMask layers, TriggerQuery triggers) const {
    bool sizeOk = Usable(halfExtents) && halfExtents.x >= 0 && halfExtents.y >= 0 && halfExtents.z >= 0;
    if (!Usable(center) || !sizeOk || !NormalizeRotation(rotation)) {
        log::Warning("physics: overlap box refused: centre, size or rotation unusable");
        return {};
    }
    return Overlap(BoxShape(center, halfExtents, rotation), layers, triggers);
}

// Narrows in three steps, cheapest first: the grid gives the slots near the query's bounds, Sees
// and Meet read only the packed hot_ entry, and the exact shape test runs on what is left. The
// list candidates_ is shared with Step and other overlap queries, so nothing in the loop may start
// one of those.
std::vector<ColliderId> PhysicsWorld::Overlap(const WorldShape& query, LayerMask layers, TriggerQuery triggers) const {
    Bounds area = ShapeBounds(query);
    Vector3 lo = area.Min(), hi = area.Max();
    CollectCandidates(grid_.RangeOf(area));
    std::vector<ColliderId> found;
    for (uint32_t slot : candidates_) {
        if (Sees(slot, layers, triggers) && Meet(hot_[slot], lo, hi) && ShapesOverlap(shapes_[slot], query))
            found.push_back(slots_[slot].id);
    }
    // Slots are reused under new ids, so slot order says nothing about id order.
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<RayHit> PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layers,
                                            TriggerQuery triggers) const {
    std::vector<RayHit> hits;
    // With `all` false, CastRay keeps at most one hit, so the front is the answer.
    CastRay(origin, direction, maxDistance, layers, triggers, false, hits);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RayHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layers,
                                             TriggerQuery triggers) const {
    std::vector<RayHit> hits;
    CastRay(origin, direction, maxDistance, layers, triggers, true, hits);
    std::sort(hits.begin(), hits.end(), [](const RayHit& a, const RayHit& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.collider < b.collider;
    });
    return hits;
}

// Walks the grid from the origin outwards. The nearest hit is final once it lies before the point where the
// ray leaves the current cell, because anything the ray meets later lies in cells it has not reached yet.
void PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask layers,
                           TriggerQuery triggers, bool all, std::vector<RayHit>& hits) const {
    float length = direction.Magnitude();
    // An infinite maxDistance passes, as it is the default; NaN and negative values do not. The
    // length must be checked before the division below.
    if (!Usable(origin) || !std::isfinite(length) || length < 1e-6f || std::isnan(maxDistance) || maxDistance < 0) {
        log::Warning("physics: ray refused: origin, direction or distance unusable");
        return;
    }
    Vector3 dir = direction / length;
    uint32_t stamp = NextStamp();
    auto test = [&](uint32_t slot) {
        const Hot& hot = hot_[slot];
        // A collider can be listed in several cells. The stamp is set before the other checks, so
        // that even a rejected one is examined once per ray.
        if (hot.visited == stamp) return;
        hot.visited = stamp;
        if (!Sees(slot, layers, triggers)) return;
        // For a single hit the best distance so far becomes the limit: after a hit at 7, later
        // shapes are tried only up to 7.
        float reach = all || hits.empty() ? maxDistance : hits.front().distance;
        auto hit = RaycastShape(shapes_[slot], origin, dir, reach);
        if (!hit) return;
        const Slot& s = slots_[slot];
        RayHit h{s.id, s.desc.owner, origin + dir * hit->distance, hit->distance, hit->normal};
        if (all || hits.empty()) {
            hits.push_back(h);
        } else if (h.distance < hits.front().distance ||
                   (h.distance == hits.front().distance && h.collider < hits.front().collider)) {
            hits.front() = h;
        }
    };
    // These come from a list of their own, not from the walk. Testing them first lets a near hit
    // end the walk early.
    for (uint32_t slot : grid_.Oversized()) test(slot);
    grid_.WalkRay(origin, dir, maxDistance, [&](std::span<const uint32_t> items, float exitDistance) {
        for (uint32_t slot : items) test(slot);
        // True goes on to the next cell. With the best hit at 12 and the cell left at 10, a nearer
        // shape may still follow, so the walk continues; with a hit at 7 it stops.
        return all || hits.empty() || hits.front().distance > exitDistance;
    });
}

}  // namespace dm::physics
