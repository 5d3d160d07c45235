// How closely one word resembles another, for naming the word a person
// probably meant.
#pragma once

#include <string_view>

namespace text {

// The fewest single-character insertions, deletions, substitutions and swaps
// of two neighbours that turn a into b, upper and lower case counting alike
// (ASCII letters only).
int edit_distance_ignoring_case(std::string_view a, std::string_view b);

// Whether a word this far from a known word of the given length is most
// likely a slip of that word: one slip in a word of up to three characters,
// two in a longer one.
constexpr bool is_slip(int distance, std::size_t known_length) { return distance <= (known_length <= 3 ? 1 : 2); }

}  // namespace text
