#include "report/shown_value.h"

#include "report/channel_state.h"
#include "report/value_text.h"
#include "text/text.h"

namespace report {

std::string rounded_text(std::string_view decimal, int places) {
    const bool negative = !decimal.empty() && decimal[0] == '-';
    if (negative) decimal.remove_prefix(1);
    const std::size_t dot = decimal.find('.');
    std::string whole(decimal.substr(0, dot));
    std::string fraction(dot == std::string_view::npos ? std::string_view() : decimal.substr(dot + 1));
    fraction.resize(static_cast<std::size_t>(places) + 1, '0');
    const bool up = fraction.back() >= '5';
    fraction.pop_back();
    // The places and the whole part as one row of digits, carried from the end.
    std::string digits = whole + fraction;
    if (up) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0)
            digits.insert(digits.begin(), '1');
        else
            ++digits[i - 1];
    }
    const std::size_t whole_digits = digits.size() - static_cast<std::size_t>(places);
    // A value rounded to zero shows no sign.
    std::string out = negative && digits.find_first_not_of('0') != std::string::npos ? "-" : "";
    out.append(digits, 0, whole_digits);
    if (places > 0) {
        out += '.';
        out.append(digits, whole_digits);
    }
    return out;
}

ShownValue shown_value(const Value& raw, const Presentation& presentation) {
    ShownValue shown{raw, {}};
    if (const auto& s = presentation.scale)
        shown.value = s->low + (number_of(raw) - s->raw_low) * (s->high - s->low) / (s->raw_high - s->raw_low);
    if (presentation.decimals && is_finite(shown.value)) {
        shown.text = rounded_text(value_text(shown.value), *presentation.decimals);
        shown.value = text::decimal_value(shown.text).value_or(0);
    }
    return shown;
}

}  // namespace report
