#pragma once
// Monster scrolls: reading one calls monsters around the reader, scattered at random within a circle.
// The monsters belong to nobody, but they are the reader's doing: they never respawn, and they leave the
// world when the reader does or when the scroll's lifetime is over. Nothing is called into a safe zone.
#include <cstdint>
#include <vector>

#include "world/items/usable_item.h"
#include "world/monster/monster_template.h"

namespace dm {

// One group a scroll calls.
struct SpawnInfo {
    DefinitionRef<MonsterTemplate> monster;  // none: the entry calls nothing
    int32_t amount = 1;
    float distanceMultiplier = 1;  // radius of the circle around the reader, in metres
};

class MonsterScrollItem : public UsableItem {
public:
    static constexpr const char* kKindLabel = "monster scroll item";
    // A scroll is read in one command on the server's only thread: this bounds what one read may cost.
    static constexpr int32_t kMaxAmountPerEntry = 100;

    std::vector<SpawnInfo> spawns;
    // Seconds a called monster stays at most; above 0.
    float lifetime = 300;

    // "spawns": a list of {"monster", "amount", "distanceMultiplier"}; "lifetime".
    void Read(FieldReader& reader) override;
    // The usable-item check, and the reader stands in no safe zone.
    bool CanUse(const Player& player, int32_t inventoryIndex) const override;
    // The cooldown; each entry's monsters, each at the reader's position plus a random point of the unit
    // disc times the entry's radius (on the ground plane), except where that point touches a safe zone;
    // then one unit less in the slot.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

}  // namespace dm
