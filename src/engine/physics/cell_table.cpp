/*
 * Finds, fills and empties cells by linear probing from the key's hash. Adding, erasing and
 * reading all go through FindSlot, which needs a power-of-two slot count, so that the mask wraps
 * the probe, and at least one free slot, so that the probe ends. Add therefore grows the table
 * before it looks for a slot, and Erase closes the gap an emptied cell would leave.
 */
#include "engine/physics/cell_table.h"

#include <algorithm>

namespace dm::physics {

CellTable::CellTable() : slots_(64) {}

size_t CellTable::FindSlot(uint64_t key) const {
    size_t mask = slots_.size() - 1;
    size_t i = Hash(key) & mask;
    while (slots_[i].count != 0 && slots_[i].key != key) i = (i + 1) & mask;
    return i;
}

std::span<const uint32_t> CellTable::Items(uint64_t key) const {
    const Slot& s = slots_[FindSlot(key)];
    if (s.count == 0) return {};
    if (s.count <= kInline) return {s.items, s.count};
    const std::vector<uint32_t>& spilled = spilled_.at(key);
    return {spilled.data(), spilled.size()};
}

void CellTable::Add(uint64_t key, uint32_t item) {
    // Kept at most half full, so that probe runs stay short.
    if ((used_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[FindSlot(key)];
    if (s.count == 0) {
        s.key = key;
        ++used_;
    }
    if (s.count < kInline) {
        s.items[s.count++] = item;
        return;
    }
    std::vector<uint32_t>& spilled = spilled_[key];
    // The 14th item moves the whole cell to the side list; from then on only the slot's count is
    // kept up to date, until Erase brings it back to 13.
    if (s.count == kInline) spilled.assign(s.items, s.items + kInline);
    spilled.push_back(item);
    ++s.count;
}

bool CellTable::Erase(uint64_t key, uint32_t item) {
    size_t index = FindSlot(key);
    Slot& s = slots_[index];
    if (s.count == 0) return false;
    if (s.count <= kInline) {
        uint32_t* end = s.items + s.count;
        uint32_t* it = std::find(s.items, end, item);
        if (it == end) return false;
        *it = end[-1];
        if (--s.count == 0) RemoveSlot(index);
        return true;
    }
    std::vector<uint32_t>& spilled = spilled_.at(key);
    auto it = std::find(spilled.begin(), spilled.end(), item);
    if (it == spilled.end()) return false;
    *it = spilled.back();
    spilled.pop_back();
    if (--s.count == kInline) {
        std::copy(spilled.begin(), spilled.end(), s.items);
        spilled_.erase(key);
    }
    return true;
}

// Backward-shift deletion: later members of the probe run move up, so that lookups need no tombstones.
void CellTable::RemoveSlot(size_t index) {
    size_t mask = slots_.size() - 1;
    size_t hole = index;
    for (size_t i = (hole + 1) & mask; slots_[i].count != 0; i = (i + 1) & mask) {
        // With 64 slots, hole 62 and i 1, an entry with home 63 stays, as its probe never crosses
        // the hole; one with home 62 moves.
        size_t home = Hash(slots_[i].key) & mask;
        // Moves the entry into the hole unless its home lies cyclically within (hole, i].
        bool homeBetween = hole <= i ? (home > hole && home <= i) : (home > hole || home <= i);
        if (!homeBetween) {
            slots_[hole] = slots_[i];
            hole = i;
        }
    }
    slots_[hole].count = 0;
    --used_;
}

void CellTable::Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    // Homes change with the mask, so entries are placed afresh; spilled_ is keyed by cell, not
    // slot, and stays as it is.
    for (const Slot& s : old)
        if (s.count != 0) slots_[FindSlot(s.key)] = s;
}

}  // namespace dm::physics
