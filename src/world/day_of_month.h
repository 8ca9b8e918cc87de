#pragma once
// The day of the month of the server's local date, which the daily rewards count by. Tests replace the
// source to stand on a chosen day.
#include <cstdint>
#include <functional>

namespace dm {

// 1 ... 31, from the source set last, else from the local clock.
int32_t LocalDayOfMonth();
// Empty restores the local clock.
void SetDayOfMonthSource(std::function<int32_t()> source);
// Days of the month that `year` and `month` (1 ... 12) name.
int32_t DaysInMonth(int32_t year, int32_t month);

}  // namespace dm
