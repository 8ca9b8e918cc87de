#pragma once
// The broadphase: a uniform grid of square columns over the ground plane (x, z). Columns rather than cubes
// because the world is a few terrains whose heights vary little; a camera ray looking down crosses few of them.
// Items are small integers (the world's slot numbers); an item is listed in every cell its bounds touch.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/cell_table.h"

namespace dm::physics {

struct CellRange {
    int32_t minX = 0, minZ = 0, maxX = -1, maxZ = -1;  // inclusive; the default is empty
    int64_t Count() const {
        return maxX < minX || maxZ < minZ ? 0 : int64_t(maxX - minX + 1) * int64_t(maxZ - minZ + 1);
    }
    bool operator==(const CellRange&) const = default;
};

class UniformGrid {
public:
    // Items whose bounds cover more cells than this go to one list that every query reads instead, so that
    // one huge volume costs a single entry rather than thousands.
    static constexpr int64_t kMaxCellsPerItem = 1024;

    explicit UniformGrid(float cellSize);
    float CellSize() const { return cellSize_; }

    CellRange RangeOf(const Bounds& bounds) const;
    void Insert(uint32_t item, const CellRange& range);
    // `range` must be the one the item was inserted with.
    void Remove(uint32_t item, const CellRange& range);

    // Calls visit(item) for the items listed in the cells of `range` and for every oversized item. An item
    // listed in several of those cells is visited once per cell.
    template <class Visit>
    void ForEachNear(const CellRange& range, Visit&& visit) const;

    // Walks the cells under the ray origin + t * direction (unit direction), t in [0, maxDistance], nearest
    // first, calling visit(items, exitDistance) for each occupied cell, where exitDistance is the t at which
    // the ray leaves that cell; the walk stops when visit returns false. Oversized items are not walked.
    template <class Visit>
    void WalkRay(Vector3 origin, Vector3 direction, float maxDistance, Visit&& visit) const;

    const std::vector<uint32_t>& Oversized() const { return oversized_; }
    size_t OccupiedCellCount() const { return cells_.CellCount(); }

private:
    static uint64_t Key(int32_t x, int32_t z) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(z); }

    float cellSize_;
    CellTable cells_;
    std::vector<uint32_t> oversized_;
    // Every cell ever used lies inside; it never shrinks, and it bounds the walk of an endless ray.
    CellRange occupied_;
};

template <class Visit>
void UniformGrid::ForEachNear(const CellRange& range, Visit&& visit) const {
    for (uint32_t item : oversized_) visit(item);
    int32_t x0 = std::max(range.minX, occupied_.minX), x1 = std::min(range.maxX, occupied_.maxX);
    int32_t z0 = std::max(range.minZ, occupied_.minZ), z1 = std::min(range.maxZ, occupied_.maxZ);
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z)
            for (uint32_t item : cells_.Items(Key(x, z))) visit(item);
}

template <class Visit>
void UniformGrid::WalkRay(Vector3 origin, Vector3 direction, float maxDistance, Visit&& visit) const {
    if (occupied_.Count() == 0) return;
    // Doubles, so that a long walk does not drift off the cell edges it computes.
    const double cs = cellSize_;
    const double o[2] = {origin.x, origin.z}, d[2] = {direction.x, direction.z};
    const int32_t lo[2] = {occupied_.minX, occupied_.minZ}, hi[2] = {occupied_.maxX, occupied_.maxZ};
    double t0 = 0, t1 = maxDistance;
    for (int i = 0; i < 2; ++i) {
        double edgeLo = lo[i] * cs, edgeHi = (hi[i] + 1.0) * cs;
        if (std::abs(d[i]) < 1e-12) {
            if (o[i] < edgeLo || o[i] > edgeHi) return;
            continue;
        }
        double ta = (edgeLo - o[i]) / d[i], tb = (edgeHi - o[i]) / d[i];
        t0 = std::max(t0, std::min(ta, tb));
        t1 = std::min(t1, std::max(ta, tb));
    }
    if (t0 > t1) return;

    int32_t cell[2];
    int step[2];
    for (int i = 0; i < 2; ++i) {
        double start = std::floor((o[i] + d[i] * t0) / cs);
        cell[i] = int32_t(std::clamp(start, double(lo[i]), double(hi[i])));
        step[i] = d[i] > 1e-12 ? 1 : d[i] < -1e-12 ? -1 : 0;
    }
    auto boundary = [&](int i) {
        if (step[i] == 0) return std::numeric_limits<double>::infinity();
        return ((cell[i] + (step[i] > 0 ? 1 : 0)) * cs - o[i]) / d[i];
    };
    while (true) {
        double tx = boundary(0), tz = boundary(1);
        double exit = std::min({tx, tz, t1});
        if (auto items = cells_.Items(Key(cell[0], cell[1])); !items.empty())
            if (!visit(items, float(exit))) return;
        if (exit >= t1) return;
        int axis = tx < tz ? 0 : 1;
        cell[axis] += step[axis];
        if (cell[axis] < lo[axis] || cell[axis] > hi[axis]) return;
    }
}

}  // namespace dm::physics
