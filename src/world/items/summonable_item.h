#pragma once
// Items that call a creature: pets that follow and fight, mounts that carry. The creature's state
// (health, level, experience, the live creature while it is out) lives in the Item of the inventory slot.
//
#include <cstdint>
#include <optional>

#include "content/object_template.h"
#include "world/items/usable_item.h"

namespace dm {

class SummonableItem : public UsableItem {
public:
    static constexpr const char* kKindLabel = "summonable item";
    // One summon or dismissal per second at most, sharing the player's rate limit for risky actions.
    static constexpr double kSummonInterval = 1.0;

    DefinitionRef<ObjectTemplate> summonTemplate;  // the creature
    int64_t revivePrice = 10;                      // gold the revive service asks for a dead creature
    bool removeItemIfDied = false;                 // a death of the creature costs one unit

    void Read(FieldReader& reader) override;
    // The creature template's maximum health (at its level), none without a template that makes a
    // living creature.
    std::optional<int32_t> SummonedHealthMax() const override;
    // revivePrice, when there is a creature to revive.
    std::optional<int64_t> RevivePrice() const override;
    bool RemoveItemIfDied() const override { return removeItemIfDied; }
    // The usable-item check; the player is idle or moving and past its risky-action time; the template
    // is set; the creature lives (summonedHealth above 0); and the player's level is at least the
    // creature's.
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // The cooldown, then the rate limit: the next risky action no earlier than a second from now.
    void Use(Player& player, int32_t inventoryIndex) const override;

private:
    mutable bool healthMaxKnown_ = false;
    mutable std::optional<int32_t> healthMax_;
};

class PetItem : public SummonableItem {
public:
    static constexpr const char* kKindLabel = "pet item";
    // The summonable check, and no pet is out.
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // Calls the pet beside the player with the slot's level, experience and health.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

class MountItem : public SummonableItem {
public:
    static constexpr const char* kKindLabel = "mount item";
    // The summonable check, and no mount is out or the one out is this slot's own (using it dismounts).
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // Calls the mount under the player, or dismisses the one out.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

}  // namespace dm
