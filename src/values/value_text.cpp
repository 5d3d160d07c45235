#include "values/value_text.h"

#include <charconv>
#include <cmath>

namespace values {

namespace {

// The shortest decimal that reads back as the same number, without an
// exponent; with a dot and a place when it has no fraction.
template <typename Floating>
char* shortest(char* first, char* last, Floating value, bool with_dot) {
    char* const end = std::to_chars(first, last, value, std::chars_format::fixed).ptr;
    if (!with_dot || std::char_traits<char>::find(first, static_cast<std::size_t>(end - first), '.')) return end;
    end[0] = '.';
    end[1] = '0';
    return end + 2;
}

char* value_chars(char* first, char* last, const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return std::to_chars(first, last, *i).ptr;
    if (const auto* u = std::get_if<std::uint64_t>(&value)) return std::to_chars(first, last, *u).ptr;
    if (const auto* d = std::get_if<double>(&value)) return shortest(first, last, *d, true);
    return shortest(first, last, std::get<float>(value), true);
}

char* limit_chars(char* first, char* last, double value) {
    // A whole number below 10^15 is its integer's digits, the common limit;
    // the shortest form of a double is slower to find.
    if (std::abs(value) < 1e15) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value && !(whole == 0 && std::signbit(value)))
            return std::to_chars(first, last, whole).ptr;
    }
    return shortest(first, last, value, false);
}

}  // namespace

std::string_view value_text(const Value& value, ValueChars& chars) {
    return {chars.data(), value_chars(chars.data(), chars.data() + chars.size(), value)};
}

std::string value_text(const Value& value) {
    ValueChars chars;
    return std::string(value_text(value, chars));
}

std::string limit_text(double limit) {
    ValueChars chars;
    return std::string(limit_text(limit, chars));
}

std::string_view limit_text(double limit, ValueChars& chars) {
    return {chars.data(), limit_chars(chars.data(), chars.data() + chars.size(), limit)};
}

}  // namespace values
