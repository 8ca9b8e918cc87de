#pragma once
// Synchronized state of a networked component: fields that mark a bit of a 64-bit dirty mask when
// their value changes, and lists that queue every change they undergo. The server changes them; the
// replication layer sends the marked fields and queued changes to observers and then clears them;
// clients assign received values without marking anything.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace dm {

class SyncState {
public:
    uint64_t DirtyMask() const { return dirtyMask_; }
    void SetDirty(int bit) { dirtyMask_ |= uint64_t{1} << bit; }
    bool IsDirty(int bit) const { return (dirtyMask_ >> bit) & 1u; }
    void ClearDirty() { dirtyMask_ = 0; }

private:
    uint64_t dirtyMask_ = 0;
};

// A field that owns one bit of its component's mask. Setting the value it already holds marks nothing.
template <typename T>
class SyncVar {
public:
    SyncVar(SyncState& owner, int bit, T initial = T{}) : owner_(&owner), bit_(bit), value_(std::move(initial)) {}
    SyncVar(const SyncVar&) = delete;
    SyncVar& operator=(const SyncVar&) = delete;

    const T& get() const { return value_; }
    operator const T&() const { return value_; }
    void set(const T& value) {
        if (value_ == value) return;
        value_ = value;
        owner_->SetDirty(bit_);
    }
    SyncVar& operator=(const T& value) {
        set(value);
        return *this;
    }
    // What a client does with a received value: assign, mark nothing.
    void Assign(T value) { value_ = std::move(value); }
    int Bit() const { return bit_; }

private:
    SyncState* owner_;
    int bit_;
    T value_;
};

enum class ListOp : uint8_t { Add = 0, Clear = 1, Insert = 2, RemoveAt = 3, Set = 4 };

// A list whose every change on the server is queued, to be replayed in the same order by observers.
// Elements are values: read a copy, change it, write it back with Set to make the change replicate.
template <typename T>
class SyncList {
public:
    struct Change {
        ListOp op;
        int32_t index;  // Insert, RemoveAt, Set
        T item;         // Add, Insert, Set
    };

    size_t size() const { return items_.size(); }
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    bool empty() const { return items_.empty(); }
    const T& operator[](size_t i) const { return items_[i]; }
    const std::vector<T>& Items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    bool ValidIndex(int32_t i) const { return i >= 0 && i < Count(); }

    void Add(T item) {
        items_.push_back(item);
        ++revision_;
        Queue({ListOp::Add, 0, std::move(item)});
    }
    void Insert(int32_t index, T item) {
        items_.insert(items_.begin() + index, item);
        ++revision_;
        Queue({ListOp::Insert, index, std::move(item)});
    }
    // Writing a value back queues a change even when it equals the old one.
    void Set(int32_t index, T item) {
        items_[index] = item;
        ++revision_;
        Queue({ListOp::Set, index, std::move(item)});
    }
    void RemoveAt(int32_t index) {
        items_.erase(items_.begin() + index);
        ++revision_;
        Queue({ListOp::RemoveAt, index, T{}});
    }
    void Clear() {
        items_.clear();
        ++revision_;
        changes_.clear();  // earlier changes are moot: observers clear too
        Queue({ListOp::Clear, 0, T{}});
    }

    const std::vector<Change>& PendingChanges() const { return changes_; }
    bool HasPendingChanges() const { return !changes_.empty(); }
    void ClearChanges() { changes_.clear(); }

    // Client side: replays one received change; false when it does not fit the list (a broken stream).
    bool Apply(const Change& c) {
        ++revision_;
        switch (c.op) {
            case ListOp::Add: items_.push_back(c.item); return true;
            case ListOp::Clear: items_.clear(); return true;
            case ListOp::Insert:
                if (c.index < 0 || c.index > Count()) return false;
                items_.insert(items_.begin() + c.index, c.item);
                return true;
            case ListOp::RemoveAt:
                if (!ValidIndex(c.index)) return false;
                items_.erase(items_.begin() + c.index);
                return true;
            case ListOp::Set:
                if (!ValidIndex(c.index)) return false;
                items_[c.index] = c.item;
                return true;
        }
        return false;
    }
    // Client side: the whole list of an initial state.
    void AssignAll(std::vector<T> items) {
        items_ = std::move(items);
        ++revision_;
    }

    // Grows with every change of the items, on server and client alike: what was computed from the items
    // at one revision holds until it moves.
    uint64_t Revision() const { return revision_; }

private:
    void Queue(Change c) {
        if (tracking_) changes_.push_back(std::move(c));
    }

public:
    // Only a list with observers needs its changes; the replication layer turns tracking on.
    void SetTracking(bool on) {
        tracking_ = on;
        if (!on) changes_.clear();
    }

private:
    std::vector<T> items_;
    std::vector<Change> changes_;
    uint64_t revision_ = 0;
    bool tracking_ = true;
};

}  // namespace dm
