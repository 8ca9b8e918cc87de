/*
 * Caches ray answers in a table where each pair of points has exactly one possible slot. Find and
 * Remember share KeyOf and SlotOf, and since different pairs can land on one slot, Find compares
 * the whole key before answering.
 */
#include "world/nav_ray_memo.h"

#include <bit>

namespace dm {

namespace {
constexpr size_t kSlots = 1u << 14;  // a few answers for each of thousands of fighters
}

NavRayMemo::NavRayMemo() = default;

NavRayMemo::Key NavRayMemo::KeyOf(Vector3 from, Vector3 to) {
    return {std::bit_cast<uint32_t>(from.x), std::bit_cast<uint32_t>(from.y), std::bit_cast<uint32_t>(from.z),
            std::bit_cast<uint32_t>(to.x),   std::bit_cast<uint32_t>(to.y),   std::bit_cast<uint32_t>(to.z)};
}

size_t NavRayMemo::SlotOf(const Key& key) const {
    uint64_t h = 0x9E3779B97F4A7C15ull;
    for (uint32_t part : key) h = (h ^ part) * 0xBF58476D1CE4E5B9ull;
    // The shift leaves the top 14 bits, 0 to 16383, which matches kSlots; a larger table needs a
    // smaller shift.
    return static_cast<size_t>(h >> 50) & (kSlots - 1);
}

const bool* NavRayMemo::Find(Vector3 from, Vector3 to) const {
    if (entries_.empty()) return nullptr;
    const Key key = KeyOf(from, to);
    const Entry& e = entries_[SlotOf(key)];
    return e.used && e.key == key ? &e.clear : nullptr;
}

void NavRayMemo::Remember(Vector3 from, Vector3 to, bool clear) {
    if (entries_.empty()) entries_.resize(kSlots);  // on the first ray: worlds that never fight pay nothing
    const Key key = KeyOf(from, to);
    entries_[SlotOf(key)] = {key, true, clear};
}

void NavRayMemo::Clear() { entries_.clear(); }

}  // namespace dm
