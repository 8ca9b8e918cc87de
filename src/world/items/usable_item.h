#pragma once
// UsableItem: the data every item a player can use from the inventory shares. Whether and how an item is
// used (CanUse, Use) belongs to the item use rules, which build on these fields.
#include <cstdint>
#include <string>

#include "content/scriptable_item.h"
#include "content/scriptable_skill.h"

namespace dm {

class UsableItem : public ScriptableItem {
public:
    static constexpr const char* kKindLabel = "usable item";

    int32_t minLevel = 0;
    // The buff that stands for the item's cooldown on the user; none for items without cooldown.
    DefinitionRef<BuffSkill> cooldownBuff;

    void Read(FieldReader& reader) override;
    // The item tooltip with {MINLEVEL} filled.
    std::string ToolTip() const override;
};

}  // namespace dm
