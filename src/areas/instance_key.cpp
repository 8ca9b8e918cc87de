#include "areas/instance_key.h"

#include <cstdlib>
#include <string>

#include "content/name_hash.h"
#include "engine/core/log.h"
#include "world/game_world.h"
#include "world/player/player.h"

namespace dm {

int32_t InstanceKeyOfName(std::string_view name) {
    // Widened first: the absolute value of the lowest 32-bit hash does not fit 32 bits.
    const std::string digits = std::to_string(std::llabs(int64_t(GetStableHashCode(name))));
    int32_t sum = 0;
    for (char digit : digits) sum += digit - '0';
    return sum;
}

int32_t CalculateInstancePlayerID(const Player& player) {
    const Party& party = player.party.get();
    if (party.partyId <= 0) return InstanceKeyOfName(player.name());
    const auto& online = player.world().onlinePlayers();
    const auto master = online.find(party.master());
    // A client holds only the players in its view. The server ends a party when its master leaves the
    // world, so the master of the client's party record is online there: the copy lies at his key.
    if (!party.master().empty() && master == online.end() && !player.world().IsServer())
        return InstanceKeyOfName(party.master());
    if (party.master().empty() || master == online.end()) {
        log::Info("No such player!");
        return kOfflineMasterInstanceKey;
    }
    return InstanceKeyOfName(master->second->name());
}

}  // namespace dm
