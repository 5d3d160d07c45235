#include "plc/clock.h"

#include <cstdint>

namespace plc {

namespace {

bool is_leap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && is_leap(year) ? 29 : days[month - 1];
}

}  // namespace

ClockTime clock_time_of(const std::tm& record) {
    // Widened before adding, so that no field value can overflow.
    const std::int64_t year = std::int64_t{record.tm_year} + 1900;
    const std::int64_t month = std::int64_t{record.tm_mon} + 1;
    if (year < 1 || year > 9999 || month < 1 || month > 12) return zero_date_time;
    const ClockTime time{static_cast<int>(year), static_cast<int>(month), record.tm_mday,
                         record.tm_hour,         record.tm_min,           record.tm_sec};
    const bool valid = time.day >= 1 && time.day <= days_in_month(time.year, time.month) && time.hour >= 0 &&
                       time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
                       time.second <= 59;
    return valid ? time : zero_date_time;
}

}  // namespace plc
