#pragma once
// The networked classes of the game and what each sends: per class level its synchronized fields in bit
// order and its synchronized lists in registration order, then the class's movement component in its own
// format. The tables in net_classes.cpp are the one description of the replicated state; both the
// server's writer and the client's reader run from them, through the *State functions below.
#include <cstddef>
#include <span>

#include "server/sync_fields.h"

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
void WriteInitialState(const NetClass& c, WorldObject& o, net::NetWriter& w);
bool HasStateChanges(const NetClass& c, const WorldObject& o);
void WriteDeltaState(const NetClass& c, WorldObject& o, net::NetWriter& w);
// After a delta went out, or when nobody needed it.
void ClearStateChanges(const NetClass& c, WorldObject& o);
void ReadInitialState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned);
void ReadDeltaState(const NetClass& c, WorldObject& o, net::NetReader& r, bool owned);

// The most derived networked class of `object`; nullptr for what does not travel (scenery, markers,
// aggro volumes). Both ends find the same class, because both make the object from the same template.
const NetClass* FindNetClass(const WorldObject& object);

// Every networked class, the more derived before their bases.
std::span<const NetClass> NetClasses();

}  // namespace dm
