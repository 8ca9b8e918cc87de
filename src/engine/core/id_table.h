#pragma once
// Objects by id, for the look-ups made for every target, trigger contact and effect each frame: one flat
// array probed linearly (ids spread by a multiplicative hash), so a look-up reads one or two adjacent
// slots instead of a hash node somewhere in the heap. The table does not own what it points to.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/object_id.h"

namespace dm {

template <typename T>
class IdTable {
public:
    T* Find(ObjectId id) const {
        if (count_ == 0 || id == kNoObject) return nullptr;
        const size_t mask = slots_.size() - 1;
        for (size_t i = Home(id);; i = (i + 1) & mask) {
            const Slot& s = slots_[i];
            if (s.id == id) return s.object;
            if (s.id == kNoObject) return nullptr;
        }
    }

    // Replaces what `id` pointed to; kNoObject is never stored.
    void Insert(ObjectId id, T* object) {
        if (id == kNoObject) return;
        if ((count_ + 1) * 2 > slots_.size()) Grow();
        const size_t mask = slots_.size() - 1;
        size_t i = Home(id);
        while (slots_[i].id != kNoObject && slots_[i].id != id) i = (i + 1) & mask;
        if (slots_[i].id == kNoObject) ++count_;
        slots_[i] = {id, object};
    }

    void Erase(ObjectId id) {
        if (count_ == 0 || id == kNoObject) return;
        const size_t mask = slots_.size() - 1;
        size_t hole = Home(id);
        while (slots_[hole].id != id) {
            if (slots_[hole].id == kNoObject) return;
            hole = (hole + 1) & mask;
        }
        // Later entries of the run move back into the hole when they stay reachable from their home
        // slot, so no run is ever broken and no tombstones are needed.
        for (size_t next = (hole + 1) & mask; slots_[next].id != kNoObject; next = (next + 1) & mask) {
            const size_t displacement = (next - Home(slots_[next].id)) & mask;
            if (displacement >= ((next - hole) & mask)) {
                slots_[hole] = slots_[next];
                hole = next;
            }
        }
        slots_[hole] = {};
        --count_;
    }

    void Clear() {
        slots_.clear();
        count_ = 0;
    }
    size_t Size() const { return count_; }
    // Every stored object, in slot order (no order a caller may rely on).
    template <typename F>
    void ForEach(F&& f) const {
        for (const Slot& s : slots_)
            if (s.id != kNoObject) f(s.object);
    }

private:
    struct Slot {
        ObjectId id = kNoObject;  // kNoObject: free
        T* object = nullptr;
    };

    size_t Home(ObjectId id) const {  // only while slots_ is not empty
        return static_cast<size_t>((uint64_t{id} * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    void Grow() {
        std::vector<Slot> old = std::move(slots_);
        const size_t size = old.empty() ? 64 : old.size() * 2;
        slots_.assign(size, {});
        shift_ = 64 - std::countr_zero(size);
        count_ = 0;
        for (const Slot& s : old)
            if (s.id != kNoObject) Insert(s.id, s.object);
    }

    std::vector<Slot> slots_;  // a power of two long, at most half full
    size_t count_ = 0;
    int shift_ = 58;
};

}  // namespace dm
