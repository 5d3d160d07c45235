#include "run/channel_settings.h"

#include <cmath>
#include <vector>

#include "text/text.h"

namespace run {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of text between ";", the first two (name and unit) left out.
std::vector<std::string_view> setting_parts(std::string_view text) {
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    std::vector<std::string_view> parts;
    int index = 0;
    for (std::size_t from = 0;; ++index) {
        const std::size_t semicolon = text.find(';', from);
        const std::string_view part =
            text.substr(from, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - from);
        if (index >= 2) parts.push_back(part);
        if (semicolon == std::string_view::npos) break;
        from = semicolon + 1;
    }
    return parts;
}

// The limit the key sets; nullptr for a key that sets none.
template <typename Settings>
auto limit_of(Settings& settings, SettingKey key) -> decltype(&settings.warn_above) {
    switch (key) {
        case SettingKey::WarnAbove: return &settings.warn_above;
        case SettingKey::WarnBelow: return &settings.warn_below;
        case SettingKey::ErrorAbove: return &settings.error_above;
        case SettingKey::ErrorBelow: return &settings.error_below;
        default: return nullptr;
    }
}

std::optional<Scale> scale_of(std::string_view numbers) {
    std::array<SettingNumber, 4> read;
    std::size_t from = 0;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::size_t comma = numbers.find(',', from);
        if ((comma == std::string_view::npos) != (i == read.size() - 1)) return std::nullopt;
        const auto number =
            setting_number(numbers.substr(from, comma == std::string_view::npos ? comma : comma - from));
        if (!number) return std::nullopt;
        read[i] = *number;
        from = comma + 1;
    }
    return Scale{read[0], read[1], read[2], read[3]};
}

}  // namespace

std::optional<SettingNumber> setting_number(std::string_view text) {
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    const std::size_t digits_from = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    if (i == digits_from) return std::nullopt;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fraction_from = ++i;
        while (i < text.size() && is_digit(text[i])) ++i;
        if (i == fraction_from) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    const std::optional<double> value = text::decimal_value(text);
    if (!value || !std::isfinite(*value)) return std::nullopt;
    return SettingNumber{*value, std::string(text)};
}

PartRead read_setting(std::string_view part, ChannelSettings& settings) {
    const SettingKeyRow* row = nullptr;
    for (const SettingKeyRow& r : setting_keys) {
        if (!part.starts_with(r.prefix)) continue;
        row = &r;
        break;
    }
    if (!row) {
        if (part.find_first_of("=<>") == std::string_view::npos) return {};
        return {std::nullopt, SettingFault::UnknownKey};
    }
    const std::string_view rest = part.substr(row->prefix.size());
    switch (row->key) {
        case SettingKey::Scale: {
            const std::optional<Scale> scale = scale_of(rest);
            if (!scale) return {std::nullopt, SettingFault::NumberDoesNotParse};
            if (scale->raw_low.value == scale->raw_high.value) return {std::nullopt, SettingFault::ScaleRangeEmpty};
            settings.scale = scale;
            break;
        }
        case SettingKey::Decimals: {
            const std::optional<SettingNumber> places = setting_number(rest);
            if (!places) return {std::nullopt, SettingFault::NumberDoesNotParse};
            if (!(places->value >= 0 && places->value <= 6) || std::trunc(places->value) != places->value)
                return {std::nullopt, SettingFault::DecimalsOutsideRange};
            settings.decimals = places;
            break;
        }
        case SettingKey::Lookup:
            if (rest.empty()) return {std::nullopt, SettingFault::LookupWithoutName};
            settings.lookup = std::string(rest);
            break;
        default: {
            const std::optional<SettingNumber> limit = setting_number(rest);
            if (!limit) return {std::nullopt, SettingFault::NumberDoesNotParse};
            *limit_of(settings, row->key) = limit;
        }
    }
    return {row->key, std::nullopt};
}

SettingsRead read_settings(std::string_view name_text) {
    SettingsRead read;
    for (const std::string_view part : setting_parts(name_text)) {
        const PartRead part_read = read_setting(part, read.settings);
        if (part_read.fault) {
            read.error = SettingError{std::string(part), *part_read.fault};
            break;
        }
    }
    return read;
}

std::string setting_text(const ChannelSettings& settings, SettingKey key) {
    std::string prefix;
    for (const SettingKeyRow& row : setting_keys)
        if (row.key == key) prefix = std::string(row.prefix);
    switch (key) {
        case SettingKey::Scale:
            if (!settings.scale) return "";
            return prefix + settings.scale->raw_low.text + "," + settings.scale->raw_high.text + "," +
                   settings.scale->low.text + "," + settings.scale->high.text;
        case SettingKey::Decimals: return settings.decimals ? prefix + settings.decimals->text : "";
        case SettingKey::Lookup: return settings.lookup ? prefix + *settings.lookup : "";
        default: {
            const std::optional<SettingNumber>* limit = limit_of(settings, key);
            return limit && *limit ? prefix + (*limit)->text : "";
        }
    }
}

}  // namespace run
