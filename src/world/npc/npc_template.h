#pragma once
// The "Npc" template kind: one townsperson's services, from which the NPC placed in the scene is made.
#include <memory>

#include "content/object_template.h"
#include "world/npc/npc.h"

namespace dm {

class NpcTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "npc template";

    NpcTemplateValues values;

    // The shared entity fields, then the services; "teleportTo" is {"name", "position": [x, y, z]}.
    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers the "Npc" kind in the template family; the program calls it once at start-up.
void RegisterNpcKinds();

}  // namespace dm
