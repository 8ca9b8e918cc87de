#pragma once
// What the party windows show of one member: its name and master mark always, and what this client sees
// of it (class icon, level, guild, health and mana) while its player object is here.
#include <string>

#include "world/player/player.h"

namespace dm {

struct PartyMemberView {
    std::string name;
    bool master = false;
    const Player* seen = nullptr;  // this client's copy of the member; none while it is out of view

    // The member at `index` of `party`, looked up among the players `local`'s world holds.
    static PartyMemberView Of(const Player& local, const Party& party, size_t index);
    // The name with the master's mark.
    std::string Label() const { return master ? name + " (Master)" : name; }
};

}  // namespace dm
