#pragma once
// The networked classes of the game and what each sends: per class level its synchronized fields in bit
// order and its synchronized lists in registration order, then the class's movement component in its own
// format. The tables in net_classes.cpp are the one description of the replicated state; both the
// server's writer and the client's reader run from them, through the *State functions below.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/scene/prototype.h"

#include "protocol/sync_fields.h"

namespace dm {

class GameWorld;

// A movement component (NetworkNavMeshAgent, NetworkNavMeshAgentRubberbanding): it marks itself for
// sending and writes its whole state each time, with no mask.
struct NetMovement {
    bool (*isDirty)(const WorldObject&);
    void (*clearDirty)(WorldObject&);
    // Not const: a component remembers what it sent.
    void (*write)(WorldObject&, net::NetWriter&);
    // `owned`: the copy is this client's own player. Fails the reader on bytes that do not decode.
    void (*read)(WorldObject&, net::NetReader&, bool owned);
};

struct NetClass {
    const char* name;
    const NetLayout* layout;
    // The object is of this class or derives from it.
    bool (*is)(const WorldObject&);
    // A client's copy, before its first frame: what the class needs besides its state (a skill effect
    // needs its world). Null when nothing.
    void (*prepareCopy)(GameWorld&, WorldObject&);
    // The server tells the object how many clients observe it (entities without observers skip their
    // update). Null when the class does not care.
    void (*setObserverCount)(WorldObject&, size_t);
    // Null for a class without one.
    const NetMovement* movement = nullptr;
};

// The state of an object of class `c` on the wire (byte by byte in docs/protocol.md):
//   initial  the layout's initial state, then the movement component's state;
//   delta    the layout's delta, then for a class with a movement component a bool "moved" and, when
//            true, the component's state.
// `leftOut` is what this reader is not sent (see NetSettings): the layout's filter; movement always goes.
void WriteInitialState(const NetClass& c, WorldObject& o, net::NetWriter& w, net::SyncFilter leftOut = {});
bool HasStateChanges(const NetClass& c, const WorldObject& o, net::SyncFilter leftOut = {});
void WriteDeltaState(const NetClass& c, WorldObject& o, net::NetWriter& w, net::SyncFilter leftOut = {});
// After a delta went out, or when nobody needed it.
void ClearStateChanges(const NetClass& c, WorldObject& o);
void ReadInitialState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned, net::SyncFilter leftOut = {});
void ReadDeltaState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned, net::SyncFilter leftOut = {});
// The layout's part of a delta, applied; the movement component's state, which ends the delta, is left
// to the caller: true when the delta carries one, `*movement` then its bytes (the caller applies them
// with c.movement->read; a movement state is never empty, so empty ones fail the reader here).
bool ReadDeltaStateWithoutMovement(const NetClass& c, WorldObject& o, net::NetReader& r,
                                   std::span<const uint8_t>* movement, net::SyncFilter leftOut = {});

// What an object's template says about its replication, in terms of its class's layout. Server and
// client read it from the same template, so both leave out the same parts.
struct NetSettings {
    // Left out for every observer but the owner's client (an object without an owner: for everyone).
    net::SyncFilter ownerOnly;
    std::optional<double> sendInterval;
};
// Names in `networking.ownerOnly` that the class does not synchronize go to `unknown` and are ignored.
NetSettings ResolveNetSettings(const NetClass& c, const PrototypeNetworking& networking,
                               std::vector<std::string>* unknown = nullptr);
// The content's object template of that name, nullptr if none: where both ends find an object's template.
const Prototype* FindContentTemplate(const std::string& name);

// The most derived networked class of `object`; nullptr for what does not travel (scenery, markers,
// aggro volumes). Both ends find the same class, because both make the object from the same template.
const NetClass* FindNetClass(const WorldObject& object);

// Every networked class, the more derived before their bases.
std::span<const NetClass> NetClasses();

}  // namespace dm
