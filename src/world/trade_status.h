#pragma once
#include <cstdint>

namespace dm {
// Progress of one side's trade offer; travels as one byte.
enum class TradeStatus : uint8_t {
    Free = 0,      // the offer can be edited
    Locked = 1,    // the offer is fixed
    Accepted = 2,  // the player agreed
};
}  // namespace dm
