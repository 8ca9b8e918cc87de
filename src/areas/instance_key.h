#pragma once
// The instance key that decides which dungeon copy a player belongs to: the sum of the decimal digits of
// the absolute name hash. Party members use their master's key, so a party shares one copy; different
// groups whose names give the same sum share one too.
#include <cstdint>
#include <string_view>

namespace dm {

class Player;

// Keys used when the party master is not online (party) or the key cannot be computed (no party).
inline constexpr int32_t kOfflineMasterInstanceKey = 10;
inline constexpr int32_t kUnknownSoloInstanceKey = 20;
// The largest key a 32-bit hash can give (1,999,999,999): how many copies a dungeon's floor is laid for.
inline constexpr int32_t kMaxInstanceKey = 82;

// The digit sum of |GetStableHashCode(name)| ("a": hash 810, key 9).
int32_t InstanceKeyOfName(std::string_view name);

// The player's key: the party master's when in a party (looked up among the world's online players; an
// offline master logs "No such player!" and gives 10), else the player's own. A client, which sees only
// the players near it, takes a master out of its view by his name.
int32_t CalculateInstancePlayerID(const Player& player);

}  // namespace dm
