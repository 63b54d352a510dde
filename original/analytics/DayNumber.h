#pragma once
// Day numbers of the analytics day bookkeeping: whole days from 31 October 2018, 00:00 of the
// device's local clock, to a local date and time (the time of day never adds a day).
#include <chrono>

namespace Original {

// The day number of a local calendar date.
int DayNumber(std::chrono::year_month_day localDate);
// The day number of `now` on the local clock.
int LocalDayNumber(std::chrono::system_clock::time_point now);

} // namespace Original
