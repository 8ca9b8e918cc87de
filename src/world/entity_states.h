#pragma once
// The names of the entity states. The synchronized `state` field carries them to every observer and the
// state machines compare against them every frame, so each text is written here once and never changes.
// Strings rather than views: a handler returns its next state as a std::string, and comparing two
// strings starts with their sizes.
#include <string>

namespace dm::states {

// Every fighting entity's states.
inline const std::string kIdle = "IDLE";
inline const std::string kMoving = "MOVING";
inline const std::string kCasting = "CASTING";
inline const std::string kStunned = "STUNNED";
inline const std::string kDead = "DEAD";
// A player's besides.
inline const std::string kTrading = "TRADING";
inline const std::string kCrafting = "CRAFTING";

}  // namespace dm::states
