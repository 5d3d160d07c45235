#include "values/presentation.h"

#include "text/text.h"
#include "values/value_text.h"

namespace values {

std::string rounded_text(std::string_view decimal, int places) {
    const bool negative = !decimal.empty() && decimal[0] == '-';
    if (negative) decimal.remove_prefix(1);
    const std::size_t dot = decimal.find('.');
    const std::string_view whole = decimal.substr(0, dot);
    const std::string_view fraction = dot == std::string_view::npos ? std::string_view() : decimal.substr(dot + 1);
    // The whole part and the places as one row of digits, the fraction's
    // missing places zeros; the digit after the row decides.
    const std::size_t kept = whole.size() + static_cast<std::size_t>(places);
    const auto digit = [&](std::size_t i) {
        if (i < whole.size()) return whole[i];
        i -= whole.size();
        return i < fraction.size() ? fraction[i] : '0';
    };
    const bool up = digit(kept) >= '5';
    // Rounding up carries through the nines at the row's end; through all of
    // them it puts a 1 in front.
    std::size_t nines = kept;
    if (up)
        while (nines > 0 && digit(nines - 1) == '9') --nines;
    bool nonzero = up;
    for (std::size_t i = 0; i < kept && !nonzero; ++i) nonzero = digit(i) != '0';
    std::string out;
    out.reserve(kept + 3);
    // A value rounded to zero shows no sign.
    if (negative && nonzero) out += '-';
    if (up && nines == 0) out += '1';
    for (std::size_t i = 0; i < kept; ++i) {
        if (i == whole.size()) out += '.';
        out += !up || i + 1 < nines ? digit(i) : i + 1 == nines ? static_cast<char>(digit(i) + 1) : '0';
    }
    return out;
}

ShownValue shown_value(const Value& raw, const Presentation& presentation) {
    ShownValue shown{raw, {}};
    if (const auto& s = presentation.scale)
        shown.value = s->low + (number_of(raw) - s->raw_low) * (s->high - s->low) / (s->raw_high - s->raw_low);
    if (presentation.decimals && is_finite(shown.value)) {
        ValueChars chars;
        shown.text = rounded_text(value_text(shown.value, chars), *presentation.decimals);
        shown.value = text::decimal_value(shown.text).value_or(0);
    }
    return shown;
}

}  // namespace values
