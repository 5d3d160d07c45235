// What a word line's settings make of the value its channel shows: a linear
// scale, a rounding to a number of places, limits and a PRTG value lookup.
#pragma once

#include <optional>
#include <string>

#include "values/value_types.h"

namespace values {

// Limits on the value a channel shows, each a strict comparison; a monitor
// that judges states (the monitoring plugin) reads them, PRTG takes them as
// the channel's limits.
// A range of the values that stay within it, as a monitoring plugin's
// "low:high": beyond high or below low is beyond the range.
struct Range {
    std::optional<double> low, high;
    bool any() const { return low || high; }
};

struct Limits {
    Range warn, error;
    bool any() const { return warn.any() || error.any(); }
};

// One of the four limits, for the formats that name each of them.
enum class Limit { WarnAbove, WarnBelow, ErrorAbove, ErrorBelow };

inline const std::optional<double>& limit_of(const Limits& limits, Limit limit) {
    switch (limit) {
        case Limit::WarnAbove: return limits.warn.high;
        case Limit::WarnBelow: return limits.warn.low;
        case Limit::ErrorAbove: return limits.error.high;
        case Limit::ErrorBelow: break;
    }
    return limits.error.low;
}

// The value shown is low + (raw - raw_low) * (high - low) / (raw_high - raw_low),
// also outside the raw range; raw_low and raw_high differ.
struct LinearScale {
    double raw_low = 0, raw_high = 1, low = 0, high = 1;
};

struct Presentation {
    std::optional<LinearScale> scale;
    std::optional<int> decimals;  // 0 to 6 places
    Limits limits;
    std::string lookup;  // empty: none
    bool any() const { return scale || decimals || limits.any() || !lookup.empty(); }
};

struct ShownValue {
    Value value;       // scaled and rounded: what the limits judge
    std::string text;  // the value's text when rounded to places; empty: value_text's
};

// The value raw shows as: scaled (a double), then rounded half away from zero
// to the places. The rounding works on the shortest decimal of the value, the
// text it shows without places, so that 2.675 gives 2.68 as it reads.
ShownValue shown_value(const Value& raw, const Presentation& presentation);

// The shortest decimal text rounded half away from zero to places (0 to 6):
// "2.675" gives "2.68" for 2, "-0.04" gives "0.0" for 1, "27648" "27648.00" for 2.
std::string rounded_text(std::string_view decimal, int places);

}  // namespace values
