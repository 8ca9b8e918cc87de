#pragma once
// The "Monster" template kind: the authored values of one kind of monster, from which every monster of
// that kind is made.
#include <memory>

#include "content/object_template.h"
#include "world/monster/monster.h"

namespace dm {

class MonsterTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "monster template";

    MonsterTemplateValues values;

    // The shared entity fields, then the monster's own; "dropChances" is a list of
    // {"item", "probability", "minAmountHolesForUpgrade", "maxAmountHolesForUpgrade"}.
    void Read(FieldReader& reader) override;
    bool IsNetworked() const override { return true; }

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

// Registers the template family and the "Monster" kind; the program calls it once at start-up.
void RegisterMonsterKinds();

}  // namespace dm
