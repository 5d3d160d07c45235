// A value as a channel shows it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "values/value_types.h"

namespace values {

// Whole numbers in decimal; floating-point numbers as the shortest decimal
// that reads back as the same float or double, with a dot and no exponent:
// 21.5 gives "21.5", 21.0 "21.0". Not for NaN or infinities.
std::string value_text(const Value& value);

// Room for the longest text of a value or a limit: a double's sign, 309
// digits and ".0", or "-0." and 340 digits (limit_text).
using ValueChars = std::array<char, 400>;
// value_text's text, written into chars.
std::string_view value_text(const Value& value, ValueChars& chars);

// A limit as the formats write it (PRTG's limit elements, the plugin's
// ranges and reasons): the shortest decimal that reads back as the same
// double, with a dot only when it has a fraction, never with an exponent:
// 80 gives "80", 0.5 "0.5".
std::string limit_text(double limit);
// limit_text's text, written into chars.
std::string_view limit_text(double limit, ValueChars& chars);

}  // namespace values
