#pragma once
// Prototype: a named recipe for a world object, what World::Instantiate makes objects from. The content
// layer's templates (monsters, NPCs, props, ...) implement it; tests implement it directly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/world_object.h"

namespace dm {

// How the objects made from a prototype travel, for the networking layer.
struct PrototypeNetworking {
    // Synchronized fields and lists, by their wire names, that only the owner's client is sent.
    std::vector<std::string> ownerOnly;
    // Seconds between two sends of an object's changes; unset: the server's default.
    std::optional<double> sendInterval = {};
};

class Prototype {
public:
    virtual ~Prototype() = default;
    // The name objects made from it are known by (and named after, unless Create names them).
    virtual const std::string& Name() const = 0;
    // A fresh object that belongs to no world yet; nullptr when it cannot be made (the caller logs).
    virtual std::unique_ptr<WorldObject> Create() const = 0;
    // Nothing special: everything to every observer, at the server's interval.
    virtual const PrototypeNetworking& Networking() const {
        static const PrototypeNetworking defaults;
        return defaults;
    }
};

}  // namespace dm
