/*
 * Routes name and tag changes of live, owned objects through their world's indexes, and works out
 * hierarchy activity from the parent chain on each call.
 */
#include "engine/scene/world_object.h"

#include "engine/scene/world.h"

namespace dm {

WorldObject::WorldObject(std::string name, std::string tag) : name_(std::move(name)), tag_(std::move(tag)) {}

WorldObject::~WorldObject() = default;

bool WorldObject::activeInHierarchy() const {
    if (!active_) return false;
    // A root has no parent, so its own flag alone decides.
    for (const Transform* t = transform_.parent(); t; t = t->parent())
        if (!t->object().active_) return false;
    return true;
}

void WorldObject::SetName(std::string name) {
    if (world_ && !destroyed_) {
        world_->Reindex(*this, &name, nullptr);
        return;
    }
    name_ = std::move(name);
}

void WorldObject::SetTag(std::string tag) {
    if (world_ && !destroyed_) {
        world_->Reindex(*this, nullptr, &tag);
        return;
    }
    // Reached before joining a world or once destroyed; Reindex takes only live objects.
    tag_ = std::move(tag);
}

}  // namespace dm
