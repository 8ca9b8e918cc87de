#include "engine/physics/uniform_grid.h"

#include "engine/core/log.h"

namespace dm::physics {

namespace {
constexpr float kDefaultCellSize = 10.0f;
// Cell indices of positions within the world limit must fit in 32 bits.
constexpr float kSmallestCellSize = 0.1f;
// Bounds are widened by this much so that a point on a cell edge is never assigned to a different cell than
// the ray walk computes for it.
constexpr float kEdgeSlack = 1e-3f;
}  // namespace

UniformGrid::UniformGrid(float cellSize) : cellSize_(cellSize) {
    if (!std::isfinite(cellSize) || cellSize < kSmallestCellSize) {
        log::Warning("physics: cell size {} is unusable, using {} m", cellSize, kDefaultCellSize);
        cellSize_ = kDefaultCellSize;
    }
}

CellRange UniformGrid::RangeOf(const Bounds& b) const {
    Vector3 lo = b.Min(), hi = b.Max();
    // Clamped before the conversion, which is undefined for values out of range.
    auto cell = [this](float v) { return int32_t(std::clamp(std::floor(double(v) / cellSize_), -2.0e9, 2.0e9)); };
    return {cell(lo.x - kEdgeSlack), cell(lo.z - kEdgeSlack), cell(hi.x + kEdgeSlack), cell(hi.z + kEdgeSlack)};
}

void UniformGrid::Insert(uint32_t item, const CellRange& r) {
    if (r.Count() == 0) return;
    if (occupied_.Count() == 0) {
        occupied_ = r;
    } else {
        occupied_ = {std::min(occupied_.minX, r.minX), std::min(occupied_.minZ, r.minZ),
                     std::max(occupied_.maxX, r.maxX), std::max(occupied_.maxZ, r.maxZ)};
    }
    if (r.Count() > kMaxCellsPerItem) {
        oversized_.push_back(item);
        return;
    }
    for (int32_t x = r.minX; x <= r.maxX; ++x)
        for (int32_t z = r.minZ; z <= r.maxZ; ++z) cells_.Add(Key(x, z), item);
}

namespace {
bool EraseItem(std::vector<uint32_t>& items, uint32_t item) {
    auto it = std::find(items.begin(), items.end(), item);
    if (it == items.end()) return false;
    *it = items.back();
    items.pop_back();
    return true;
}
}  // namespace

void UniformGrid::Remove(uint32_t item, const CellRange& r) {
    if (r.Count() == 0) return;
    if (r.Count() > kMaxCellsPerItem) {
        if (!EraseItem(oversized_, item)) log::Error("physics: grid lost track of oversized item {}", item);
        return;
    }
    for (int32_t x = r.minX; x <= r.maxX; ++x)
        for (int32_t z = r.minZ; z <= r.maxZ; ++z)
            if (!cells_.Erase(Key(x, z), item))
                log::Error("physics: grid lost track of item {} in cell {},{}", item, x, z);
}

}  // namespace dm::physics
