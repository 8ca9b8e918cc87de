#pragma once
// The coarse grid of interest management: which player connections stand in which cell. A cell is the
// visibility range divided by three in whole units (33 for a range of 100), so an object's own cell and
// its eight neighbours cover 99 units and a rebuild looks at nine cells whatever the number of players in
// the world. The fine distance check of the interest checker decides within them.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/math.h"

namespace dm {

struct GridCell {
    int32_t x = 0;
    int32_t y = 0;
    constexpr bool operator==(const GridCell&) const = default;
    constexpr GridCell operator+(GridCell o) const { return {x + o.x, y + o.y}; }
};

struct GridCellHash {
    size_t operator()(GridCell c) const noexcept {
        // Both halves in one 64-bit word; the standard hash of that spreads neighbouring cells well enough.
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
        return std::hash<uint64_t>{}(key);
    }
};

// Which plane of the world the cells lie in: the ground (x, z), or the upright (x, y) plane for a world
// drawn from the side.
enum class GridPlane : uint8_t { XZ, XY };

// The cell of `position` for cells `resolution` wide: each coordinate divided by the resolution and rounded
// to the nearest integer, a half going to the even one (16.5 / 33 = 0.5 is cell 0, 49.5 / 33 = 1.5 is
// cell 2). So cell 0 is centred on the origin, and a position exactly between two cells is not decided by
// its sign.
inline GridCell ProjectToGrid(Vector3 position, int32_t resolution, GridPlane plane = GridPlane::XZ) {
    const double r = resolution > 0 ? resolution : 1;
    const double second = plane == GridPlane::XZ ? position.z : position.y;
    // nearbyint rounds in the default mode, to nearest with ties to even; the division is done in double so
    // that a float position on a half is not pushed off it.
    return {static_cast<int32_t>(std::nearbyint(position.x / r)), static_cast<int32_t>(std::nearbyint(second / r))};
}

template <typename T, typename Hash = std::hash<T>>
class Grid2D {
public:
    using Set = std::unordered_set<T, Hash>;

    // Up, up-left, up-right, left, centre, right, down, down-left, down-right.
    static constexpr std::array<GridCell, 9> kNeighbourOffsets{{
        {0, 1},
        {-1, 1},
        {1, 1},
        {-1, 0},
        {0, 0},
        {1, 0},
        {0, -1},
        {-1, -1},
        {1, -1},
    }};

    void Add(GridCell cell, const T& value) { cells_[cell].insert(value); }

    // An emptied cell is deleted, so the map holds only cells where somebody stands.
    void Remove(GridCell cell, const T& value) {
        auto it = cells_.find(cell);
        if (it == cells_.end()) return;
        it->second.erase(value);
        if (it->second.empty()) cells_.erase(it);
    }

    // The cell's set; the shared empty set when nobody stands there.
    const Set& Get(GridCell cell) const {
        auto it = cells_.find(cell);
        return it == cells_.end() ? empty_ : it->second;
    }

    // `result` becomes the union of the cell's set and its eight neighbours' sets.
    void GetWithNeighbours(GridCell cell, Set& result) const {
        result.clear();
        for (GridCell offset : kNeighbourOffsets) {
            auto it = cells_.find(cell + offset);
            if (it != cells_.end()) result.insert(it->second.begin(), it->second.end());
        }
    }

    size_t CellCount() const { return cells_.size(); }

private:
    std::unordered_map<GridCell, Set, GridCellHash> cells_;
    const Set empty_{};
};

}  // namespace dm
