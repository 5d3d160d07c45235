// Byte-string primitives shared by every module. Positions are 1-based, as in
// the profile and parameter-line rules that use them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace text {

// 1-based position of the first occurrence of x in s; 0 when x does not occur
// or either text is empty.
int position_of(std::string_view x, std::string_view s);

// Up to n characters of s from position p (1-based, as position_of counts);
// p below 1 counts as 1; empty when p lies beyond the end or n is negative.
std::string copy_at_position(std::string_view s, std::int64_t p, std::int64_t n);

// Tail of up to 99 characters from position p.
std::string tail_up_to_99(std::string_view s, std::int64_t p);

// Every character of code 32 or less removed at both ends.
std::string trimmed(std::string_view s);

// Integer parse: leading blanks, optional sign, decimal digits or hexadecimal
// digits after "$", "x", "X", "0x" or "0X". Throws ParseFailure, saying where
// the text stands, on anything else, including an empty text and trailing
// blanks.
std::int32_t parse_integer(std::string_view s, std::string_view where);

// Same rules, without throwing.
bool try_parse_integer(std::string_view s, std::int32_t& value);

std::string decimal_text(std::int64_t v);

// A decimal number "[+|-]digits[.digits]" as the nearest double; nothing for
// any other text. Up to 19 digits, 15 of them significant, it takes a few
// instructions (both numbers of the division are exact); longer ones go
// through the library's correctly rounded reading.
std::optional<double> decimal_value(std::string_view s);

// A byte as two upper-case hexadecimal digits.
std::string hex_pair(std::uint8_t b);

// v as two decimal digits, "07" for 7; "00" for a value outside 0 to 99.
void append_two_digits(std::string& out, int v);

}  // namespace text
