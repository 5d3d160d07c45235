// Profile texts as characters: profiles are written on Windows probes, often
// in their code page, while every format writes UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace text {

inline constexpr char32_t replacement_character = 0xFFFD;

// The character at the start of bytes (not empty), taken from it: a
// well-formed UTF-8 sequence as its code point, any other byte read as
// Windows-1252; a byte Windows-1252 leaves undefined gives U+FFFD.
char32_t take_character(std::string_view& bytes);

// The most bytes put_utf8 writes.
inline constexpr std::size_t utf8_most = 4;
// c (at most U+10FFFF, no surrogate) as UTF-8 from out on; returns the end
// of what it wrote.
char* put_utf8(char* out, char32_t c);

// The bytes as UTF-8 that stays on one line, as the line-based formats
// (Prometheus, Checkmk, Influx) need it: decoded as take_character reads
// them, each control character a blank.
std::string one_line_utf8(std::string_view bytes);

}  // namespace text
