#pragma once
// Portals: trigger volumes in the open world. A `Portal` puts a player of the required level at its
// destination (the server warps him); a `PortalToInstance` leads into a copy of a dungeon
// (areas/instance.h). Both are props whose collider is the trigger.
#include <optional>
#include <string>

#include "content/object_template.h"

namespace dm {

// Template kind "Portal": "requiredLevel" (default 1) and "destination" (a point; without one the
// portal does nothing).
class PortalTemplate : public PropTemplate {
public:
    static constexpr const char* kKindLabel = "portal";
    int32_t requiredLevel = 1;
    std::optional<Vector3> destination;

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class Portal final : public Prop {
public:
    explicit Portal(const PortalTemplate& definition) : Prop(definition.collider), definition_(definition) {}
    void OnTriggerEnter(WorldObject& other) override;

private:
    const PortalTemplate& definition_;
};

// Template kind "PortalToInstance": "instanceTemplate", the name of the dungeon template placed in the
// scene that the portal leads into.
class PortalToInstanceTemplate : public PropTemplate {
public:
    static constexpr const char* kKindLabel = "instance portal";
    std::string instanceTemplate;

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class PortalToInstance final : public Prop {
public:
    explicit PortalToInstance(const PortalToInstanceTemplate& definition)
        : Prop(definition.collider), definition_(definition) {}
    void OnTriggerEnter(WorldObject& other) override;

private:
    const PortalToInstanceTemplate& definition_;
};

}  // namespace dm
