#pragma once
// The synchronized state of one networked class, described once per class level; the same description
// drives the writer and the reader, so the two cannot drift apart. Byte by byte in docs/protocol.md.
//
//   initial state  the list section: every list in full, in list order; then, for each class level from
//                  the root down, every field of that level in bit order, without a mask.
//   delta          the list section: a packed uint64 with bit n set for each list n that has changes,
//                  then the changes of those lists in list order; then, for each class level from the
//                  root down, the object's whole dirty mask as a packed uint64 followed by the fields of
//                  that level whose bits are set, in bit order.
//
// Lists are numbered in registration order across the levels, the root's first. A bit may be owned by a
// field at two levels (a derived class reusing a base bit): a change of either field marks the bit, and
// each level then writes its own field of the pair, which both ends decode alike.
//
// A filter leaves some fields and lists out of both sections, for a reader that is not to see them (an
// observer that does not own the object): the writer and that reader use the same filter, so the section
// simply has those parts missing, and a list or field mask never names them.
//
// `Object` is the type the descriptions are called with (the game uses its world object base); each
// description casts to its own class. Nothing here knows a game type.
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/net_reader.h"
#include "engine/net/net_writer.h"

namespace dm::net {

template <typename Object>
struct SyncFieldDesc {
    int bit;
    const char* name;
    void (*write)(const Object&, NetWriter&);
    // Assigns the received value and marks nothing.
    void (*read)(Object&, NetReader&);
    // The bit the object's own field marks, so that a test can hold the table against the class.
    int (*bitOf)(const Object&);
};

template <typename Object>
struct SyncListDesc {
    const char* name;
    void (*writeAll)(const Object&, NetWriter&);
    void (*readAll)(Object&, NetReader&);
    bool (*hasChanges)(const Object&);
    void (*writeChanges)(const Object&, NetWriter&);
    // Replays the received changes in order; fails the reader on a change that does not fit the list.
    void (*readChanges)(Object&, NetReader&);
    void (*clearChanges)(Object&);
};

template <typename Object>
struct SyncLevelDesc {
    const char* className;
    std::vector<SyncFieldDesc<Object>> fields;  // in bit order
    std::vector<SyncListDesc<Object>> lists;    // in registration order
};

// The parts of a layout's state left out: field bits and list numbers (registration order across levels).
struct SyncFilter {
    uint64_t fields = 0;
    uint64_t lists = 0;
    bool Empty() const { return fields == 0 && lists == 0; }
    bool Lists(size_t i) const { return (lists >> i) & 1u; }
};

// Where the object keeps its dirty mask.
template <typename Object>
struct SyncMaskAccess {
    uint64_t (*get)(const Object&);
    void (*clear)(Object&);
};

template <typename Object>
class SyncLayout {
public:
    // `levels` from the root class down. A table that breaks the rules (a bit outside 0..63, fields out
    // of bit order or twice on one bit in a level, more than 64 lists) is a bug and throws std::logic_error.
    SyncLayout(std::vector<SyncLevelDesc<Object>> levels, SyncMaskAccess<Object> mask)
        : levels_(std::move(levels)), mask_(mask) {
        for (const auto& level : levels_) {
            int previous = -1;
            for (const auto& field : level.fields) {
                if (field.bit < 0 || field.bit > 63 || field.bit <= previous)
                    throw std::logic_error(std::string("sync layout: ") + level.className + "." + field.name +
                                           " is out of bit order or outside 0..63");
                previous = field.bit;
                ownedBits_ |= uint64_t{1} << field.bit;
            }
            for (const auto& list : level.lists) lists_.push_back(&list);
        }
        if (lists_.size() > 64) throw std::logic_error("sync layout: more than 64 lists");
        allLists_ = lists_.size() == 64 ? ~uint64_t{0} : (uint64_t{1} << lists_.size()) - 1;
    }
    // The descriptions point into levels_: the layout stays where it was made.
    SyncLayout(const SyncLayout&) = delete;
    SyncLayout& operator=(const SyncLayout&) = delete;

    const std::vector<SyncLevelDesc<Object>>& Levels() const { return levels_; }
    const std::vector<const SyncListDesc<Object>*>& Lists() const { return lists_; }
    // Every bit some field owns.
    uint64_t OwnedBits() const { return ownedBits_; }

    // The filter that leaves out the fields and lists of these names. A name that no field or list of the
    // layout has is put in `unknown` and skips; a field's bit is left out at every level that owns it.
    SyncFilter FilterOf(std::span<const std::string> names, std::vector<std::string>* unknown = nullptr) const {
        SyncFilter filter;
        for (const std::string& name : names) {
            bool found = false;
            for (const auto& level : levels_)
                for (const auto& field : level.fields)
                    if (name == field.name) {
                        filter.fields |= uint64_t{1} << field.bit;
                        found = true;
                    }
            for (size_t i = 0; i < lists_.size(); ++i)
                if (name == lists_[i]->name) {
                    filter.lists |= uint64_t{1} << i;
                    found = true;
                }
            if (!found && unknown) unknown->push_back(name);
        }
        return filter;
    }

    void WriteInitial(const Object& o, NetWriter& w, SyncFilter filter = {}) const {
        for (size_t i = 0; i < lists_.size(); ++i)
            if (!filter.Lists(i)) lists_[i]->writeAll(o, w);
        for (const auto& level : levels_)
            for (const auto& field : level.fields)
                if (!((filter.fields >> field.bit) & 1u)) field.write(o, w);
    }

    bool HasChanges(const Object& o, SyncFilter filter = {}) const {
        if ((mask_.get(o) & ~filter.fields) != 0) return true;
        for (size_t i = 0; i < lists_.size(); ++i)
            if (!filter.Lists(i) && lists_[i]->hasChanges(o)) return true;
        return false;
    }

    void WriteDelta(const Object& o, NetWriter& w, SyncFilter filter = {}) const {
        uint64_t changedLists = 0;
        for (size_t i = 0; i < lists_.size(); ++i)
            if (!filter.Lists(i) && lists_[i]->hasChanges(o)) changedLists |= uint64_t{1} << i;
        w.WriteUInt64(changedLists);
        for (size_t i = 0; i < lists_.size(); ++i)
            if ((changedLists >> i) & 1u) lists_[i]->writeChanges(o, w);
        const uint64_t mask = mask_.get(o) & ~filter.fields;
        for (const auto& level : levels_) {
            w.WriteUInt64(mask);
            for (const auto& field : level.fields)
                if ((mask >> field.bit) & 1u) field.write(o, w);
        }
    }

    // After a delta went out (or nobody needed it): the mask and the queued list changes start afresh.
    void ClearChanges(Object& o) const {
        mask_.clear(o);
        for (const auto* list : lists_) list->clearChanges(o);
    }

    void ReadInitial(Object& o, NetReader& r, SyncFilter filter = {}) const {
        for (size_t i = 0; i < lists_.size(); ++i) {
            if (filter.Lists(i)) continue;
            lists_[i]->readAll(o, r);
            if (!r.Ok()) return;
        }
        for (const auto& level : levels_)
            for (const auto& field : level.fields) {
                if ((filter.fields >> field.bit) & 1u) continue;
                field.read(o, r);
                if (!r.Ok()) return;
            }
    }

    // A mask naming a list or bit this class does not have or the filter leaves out, or levels whose masks
    // differ, fail the reader: the writer never sends them.
    void ReadDelta(Object& o, NetReader& r, SyncFilter filter = {}) const {
        const uint64_t changedLists = r.ReadUInt64();
        if (!r.Ok()) return;
        if (changedLists & ~allLists_) return r.Fail("list mask names a list this class does not have");
        if (changedLists & filter.lists) return r.Fail("list mask names a list this client is not sent");
        for (size_t i = 0; i < lists_.size(); ++i) {
            if (!((changedLists >> i) & 1u)) continue;
            lists_[i]->readChanges(o, r);
            if (!r.Ok()) return;
        }
        uint64_t first = 0;
        for (size_t k = 0; k < levels_.size(); ++k) {
            const uint64_t mask = r.ReadUInt64();
            if (!r.Ok()) return;
            if (k == 0) {
                if (mask & ~ownedBits_) return r.Fail("dirty mask has a bit no field owns");
                if (mask & filter.fields) return r.Fail("dirty mask has a bit this client is not sent");
                first = mask;
            } else if (mask != first) {
                return r.Fail("dirty mask differs between class levels");
            }
            for (const auto& field : levels_[k].fields) {
                if (!((mask >> field.bit) & 1u)) continue;
                field.read(o, r);
                if (!r.Ok()) return;
            }
        }
    }

    // Empty when every field of the table names the bit its object field marks; otherwise what differs.
    std::string CheckBits(const Object& sample) const {
        std::string problems;
        for (const auto& level : levels_)
            for (const auto& field : level.fields) {
                const int actual = field.bitOf(sample);
                if (actual != field.bit)
                    problems += std::string(level.className) + "." + field.name + " is listed at bit " +
                                std::to_string(field.bit) + " but marks bit " + std::to_string(actual) + "; ";
            }
        return problems;
    }

private:
    std::vector<SyncLevelDesc<Object>> levels_;
    SyncMaskAccess<Object> mask_;
    std::vector<const SyncListDesc<Object>*> lists_;
    uint64_t ownedBits_ = 0;
    uint64_t allLists_ = 0;
};

}  // namespace dm::net
