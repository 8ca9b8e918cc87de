#pragma once
// The grid's cells: an open-addressing hash table from cell key to the items listed in that cell. A cell keeps
// its first items inside its own slot of the table, so that looking at an ordinary cell reads one cache line;
// only crowded cells spill their items into a side list.
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace dm::physics {

class CellTable {
public:
    CellTable();

    // The items of the cell, empty when it holds none; valid until the table changes.
    std::span<const uint32_t> Items(uint64_t key) const;
    void Add(uint64_t key, uint32_t item);
    // False when the cell does not list the item. A cell left empty is dropped, so that things moving about
    // leave no trail of empty cells behind.
    bool Erase(uint64_t key, uint32_t item);
    size_t CellCount() const { return used_; }

private:
    static constexpr uint32_t kInline = 13;  // fills the slot to 64 bytes, one cache line
    struct Slot {
        uint64_t key = 0;
        uint32_t count = 0;  // 0 marks a free slot
        uint32_t items[kInline] = {};
    };
    static size_t Hash(uint64_t key) {
        key ^= key >> 33;
        key *= 0xff51afd7ed558ccdULL;
        key ^= key >> 33;
        return size_t(key);
    }
    size_t FindSlot(uint64_t key) const;  // the slot holding `key`, or the free slot where it would go
    void Grow();
    void RemoveSlot(size_t index);

    std::vector<Slot> slots_;
    size_t used_ = 0;
    std::unordered_map<uint64_t, std::vector<uint32_t>> spilled_;  // items of cells holding more than kInline
};

}  // namespace dm::physics
