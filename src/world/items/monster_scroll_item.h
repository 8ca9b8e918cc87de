#pragma once
// Monster scrolls: reading one calls monsters around the reader, scattered at random within a circle.
// The monsters are ordinary wild monsters that belong to nobody.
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

    // "spawns": a list of {"monster", "amount", "distanceMultiplier"}.
    void Read(FieldReader& reader) override;
    // The cooldown; each entry's monsters, each at the reader's position plus a random point of the unit
    // disc times the entry's radius (on the ground plane); then one unit less in the slot.
    void Use(Player& player, int32_t inventoryIndex) const override;
};

}  // namespace dm
