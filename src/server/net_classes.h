#pragma once
// The networked classes of the game and what each sends: per class level its synchronized fields in bit
// order and its synchronized lists in registration order. The tables in net_classes.cpp are the one
// description of the replicated state; both the server's writer and the client's reader run from them.
#include <cstddef>
#include <span>

#include "server/sync_fields.h"

namespace dm {

class GameWorld;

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
};

// The most derived networked class of `object`; nullptr for what does not travel (scenery, markers,
// aggro volumes). Both ends find the same class, because both make the object from the same template.
const NetClass* FindNetClass(const WorldObject& object);

// Every networked class, the more derived before their bases.
std::span<const NetClass> NetClasses();

}  // namespace dm
