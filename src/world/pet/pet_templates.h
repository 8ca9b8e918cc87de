#pragma once
// The "Pet" and "Mount" template kinds, from which summonable items make their creatures.
#include <memory>

#include "content/object_template.h"
#include "world/pet/mount.h"
#include "world/pet/pet.h"

namespace dm {

class PetTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "pet template";
    PetTemplateValues values;
    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class MountTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "mount template";
    MountTemplateValues values;
    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers "Pet" and "Mount" in the template family; the program calls it once at start-up.
void RegisterPetKinds();

}  // namespace dm
