#pragma once
// Remembers the answers of the navigation-mesh ray between two points. The ray is a pure function of the
// mesh and the two points, and fighters stand still while they fight, so most attack checks ask the same
// question frame after frame (an aggro area asks it at every fixed step for everyone inside). A fixed
// table, one answer per slot, the newest question winning a slot: it never grows and never needs sweeping.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace dm {

class NavRayMemo {
public:
    NavRayMemo();
    // The remembered answer for exactly these two points, or none.
    const bool* Find(Vector3 from, Vector3 to) const;
    void Remember(Vector3 from, Vector3 to, bool clear);
    // Forgets every answer (a new mesh).
    void Clear();

private:
    using Key = std::array<uint32_t, 6>;  // the bit patterns of both points
    struct Entry {
        Key key{};
        bool used = false;
        bool clear = false;
    };
    static Key KeyOf(Vector3 from, Vector3 to);
    size_t SlotOf(const Key& key) const;

    std::vector<Entry> entries_;  // empty until the first answer
};

}  // namespace dm
