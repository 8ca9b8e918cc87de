/*
 * Gives the day of the month from a replaceable source or the local clock, and counts the days of
 * a month.
 */
#include "world/day_of_month.h"

#include <chrono>
#include <ctime>

namespace dm {

namespace {
// A function-local static is built on first use, so a source can be set even during static
// initialization.
std::function<int32_t()>& Source() {
    static std::function<int32_t()> source;
    return source;
}
}  // namespace

int32_t LocalDayOfMonth() {
    if (Source()) return Source()();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local.tm_mday;
}

void SetDayOfMonthSource(std::function<int32_t()> source) { Source() = std::move(source); }

int32_t DaysInMonth(int32_t year, int32_t month) {
    using namespace std::chrono;
    // The calendar handles leap years: 2024 and 2 give 29, 2023 and 2 give 28.
    const year_month_day_last last{std::chrono::year{year} / std::chrono::month{static_cast<unsigned>(month)} /
                                   std::chrono::last};
    return static_cast<int32_t>(static_cast<unsigned>(last.day()));
}

}  // namespace dm
