// The controller's clock: its date and time, and what counts as a valid one.
#pragma once

#include <ctime>

namespace plc {

struct ClockTime {
    int year, month, day, hour, minute, second;
};

// What shows for a clock that was not read or holds no valid date and time:
// the zero date-time, 30 December 1899 at midnight.
inline constexpr ClockTime zero_date_time{1899, 12, 30, 0, 0, 0};

// The record's date and time when it is a valid one, in the years 1 to 9999;
// the zero date-time otherwise.
ClockTime clock_time_of(const std::tm& record);

}  // namespace plc
