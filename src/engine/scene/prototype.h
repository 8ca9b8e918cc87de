#pragma once
// Prototype: a named recipe for a world object, what World::Instantiate makes objects from. The content
// layer's templates (monsters, NPCs, props, ...) implement it; tests implement it directly.
#include <memory>
#include <string>

#include "engine/scene/world_object.h"

namespace dm {

class Prototype {
public:
    virtual ~Prototype() = default;
    // The name objects made from it are known by (and named after, unless Create names them).
    virtual const std::string& Name() const = 0;
    // A fresh object that belongs to no world yet; nullptr when it cannot be made (the caller logs).
    virtual std::unique_ptr<WorldObject> Create() const = 0;
};

}  // namespace dm
