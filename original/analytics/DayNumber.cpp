/*
 * Counts calendar days, not elapsed hours, so a 23- or 25-hour clock-change day still counts as
 * one.
 */
#include "original/analytics/DayNumber.h"

#include <ctime>

namespace Original {

namespace {
// Day zero: 1 November 2018 is day 1 and earlier dates are negative. Moving it would shift new
// numbers against those already saved.
constexpr std::chrono::year_month_day kFirstDay{std::chrono::year{2018}, std::chrono::October,
                                                std::chrono::day{31}};
} // namespace

int DayNumber(std::chrono::year_month_day localDate) {
    return static_cast<int>((std::chrono::sys_days(localDate) - std::chrono::sys_days(kFirstDay)).count());
}

int LocalDayNumber(std::chrono::system_clock::time_point now) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // std::tm counts years from 1900 and months from zero.
    return DayNumber(std::chrono::year_month_day{std::chrono::year{local.tm_year + 1900},
                                                 std::chrono::month{static_cast<unsigned>(local.tm_mon + 1)},
                                                 std::chrono::day{static_cast<unsigned>(local.tm_mday)}});
}

} // namespace Original
