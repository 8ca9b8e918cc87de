#pragma once
// UsableItem: the base of every item a player can use from the inventory. It brings the level limit and
// the cooldown: the cooldown is an ordinary buff on the player, named by the item, so every item naming
// the same buff shares one cooldown (all health potions, say).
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

    // The player's level is at least minLevel and no buff of the cooldown's name is running on it.
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // Starts the cooldown: the buff at level 1 on the player. The kinds call this as part of their use.
    void Use(Player& player, int32_t inventoryIndex) const override;

    bool CooldownRunning(const Player& player) const;
};

}  // namespace dm
