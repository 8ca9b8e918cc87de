#pragma once
// Builds the rows of the replication tables from member pointers: Field<&Player::strength>(bit, "strength")
// describes one synchronized field (SyncVar) and List<&Entity::skills>("skills") one synchronized list
// (SyncList). The value type picks its encoding through the wire::Write/Read overloads, so a row names only
// the member, its bit and its wire name.
#include <cstdint>
#include <utility>

#include "engine/net/replication_layout.h"
#include "engine/scene/world_object.h"
#include "engine/sync/sync_state.h"
#include "protocol/wire_records.h"

namespace dm {

using NetField = net::SyncFieldDesc<WorldObject>;
using NetList = net::SyncListDesc<WorldObject>;
using NetLevel = net::SyncLevelDesc<WorldObject>;
using NetLayout = net::SyncLayout<WorldObject>;

namespace sync_fields {

template <typename>
struct MemberOf;
template <typename C, typename M>
struct MemberOf<M C::*> {
    using Class = C;
    using Type = M;
};

template <typename>
struct SyncVarValue;
template <typename T>
struct SyncVarValue<SyncVar<T>> {
    using Type = T;
};

template <typename>
struct SyncListValue;
template <typename T>
struct SyncListValue<SyncList<T>> {
    using Type = T;
};

// A list change: a byte with the operation, then the index (Insert, RemoveAt, Set) and the element
// (Add, Insert, Set); a batch of changes starts with their count as a packed uint32.
template <typename T>
void WriteChanges(const SyncList<T>& list, net::NetWriter& w) {
    const auto& changes = list.PendingChanges();
    w.WriteUInt32(static_cast<uint32_t>(changes.size()));
    for (const auto& c : changes) {
        w.WriteByte(static_cast<uint8_t>(c.op));
        if (c.op == ListOp::Insert || c.op == ListOp::RemoveAt || c.op == ListOp::Set) w.WriteInt32(c.index);
        if (c.op == ListOp::Add || c.op == ListOp::Insert || c.op == ListOp::Set) wire::Write(w, c.item);
    }
}

template <typename T>
void ReadChanges(SyncList<T>& list, net::NetReader& r) {
    const uint32_t count = r.ReadUInt32();
    if (!r.Ok()) return;
    if (count > r.Remaining()) return r.Fail("more list changes than the packet holds");
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t op = r.ReadByte();
        if (!r.Ok()) return;
        if (op > static_cast<uint8_t>(ListOp::Set)) return r.Fail("not a list operation");
        typename SyncList<T>::Change c{static_cast<ListOp>(op), 0, T{}};
        if (c.op == ListOp::Insert || c.op == ListOp::RemoveAt || c.op == ListOp::Set) c.index = r.ReadInt32();
        if (c.op == ListOp::Add || c.op == ListOp::Insert || c.op == ListOp::Set) wire::Read(r, c.item);
        if (!r.Ok()) return;
        if (!list.Apply(c)) return r.Fail("a list change that does not fit the list");
    }
}

}  // namespace sync_fields

template <auto Member>
NetField Field(int bit, const char* name) {
    using C = typename sync_fields::MemberOf<decltype(Member)>::Class;
    using T = typename sync_fields::SyncVarValue<typename sync_fields::MemberOf<decltype(Member)>::Type>::Type;
    return NetField{
        bit,
        name,
        [](const WorldObject& o, net::NetWriter& w) { wire::Write(w, (static_cast<const C&>(o).*Member).get()); },
        [](WorldObject& o, net::NetReader& r) {
            T value{};
            wire::Read(r, value);
            if (r.Ok()) (static_cast<C&>(o).*Member).Assign(std::move(value));
        },
        [](const WorldObject& o) { return (static_cast<const C&>(o).*Member).Bit(); },
    };
}

template <auto Member>
NetList List(const char* name) {
    using C = typename sync_fields::MemberOf<decltype(Member)>::Class;
    using T = typename sync_fields::SyncListValue<typename sync_fields::MemberOf<decltype(Member)>::Type>::Type;
    return NetList{
        name,
        [](const WorldObject& o, net::NetWriter& w) {
            wire::WriteArray(w, (static_cast<const C&>(o).*Member).Items());
        },
        [](WorldObject& o, net::NetReader& r) {
            auto items = wire::ReadOptionalArray<T>(r);
            if (r.Ok()) (static_cast<C&>(o).*Member).AssignAll(items ? std::move(*items) : std::vector<T>());
        },
        [](const WorldObject& o) { return (static_cast<const C&>(o).*Member).HasPendingChanges(); },
        [](const WorldObject& o, net::NetWriter& w) { sync_fields::WriteChanges(static_cast<const C&>(o).*Member, w); },
        [](WorldObject& o, net::NetReader& r) { sync_fields::ReadChanges(static_cast<C&>(o).*Member, r); },
        [](WorldObject& o) { (static_cast<C&>(o).*Member).ClearChanges(); },
    };
}

// The dirty mask of a class that keeps its SyncState in `Member`.
template <auto Member>
net::SyncMaskAccess<WorldObject> MaskOf() {
    using C = typename sync_fields::MemberOf<decltype(Member)>::Class;
    return {
        [](const WorldObject& o) { return (static_cast<const C&>(o).*Member).DirtyMask(); },
        [](WorldObject& o) { (static_cast<C&>(o).*Member).ClearDirty(); },
    };
}

}  // namespace dm
