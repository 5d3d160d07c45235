#include "report/value_text.h"

#include <charconv>

#include "report/document.h"
#include "text/text.h"

namespace report {

std::string value_text(const Value& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) return text::decimal_text(*i);
    if (const auto* u = std::get_if<std::uint64_t>(&value)) return std::to_string(*u);
    if (const auto* d = std::get_if<double>(&value)) return real_text(*d);
    return real_text(std::get<float>(value));
}

std::string shown_text(const Channel& channel) {
    return channel.text.empty() ? value_text(channel.value) : channel.text;
}

namespace {

// The shortest decimal that reads back as the same number, with a dot.
template <typename Floating>
std::string shortest_with_dot(Floating value) {
    // The longest: a double's sign and 309 digits, or "-0." and 324 digits.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

}  // namespace

std::string real_text(float value) { return shortest_with_dot(value); }

std::string real_text(double value) { return shortest_with_dot(value); }

std::string number_text(double value) {
    // The longest: a sign, 309 digits, a dot and 17 more, or "-0." and 340.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, result.ptr);
}

}  // namespace report
