#pragma once
#include <cstdint>

namespace dm {
// One earned day of the daily login reward, kept per account.
struct DailyRewardsStruct {
    int32_t day = 0;  // day of the month, 1 ... 31
    int32_t get = 0;  // 0: earned, not yet claimed; 1: claimed

    bool operator==(const DailyRewardsStruct&) const = default;
};
}  // namespace dm
