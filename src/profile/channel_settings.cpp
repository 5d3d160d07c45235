#include "profile/channel_settings.h"

#include <cmath>

#include "text/text.h"

namespace profile {

namespace {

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

// The text as a setting's number into number; false, and number as it was,
// when it is none.
bool read_number(std::string_view text, SettingNumber& number) {
    // The decimal reading takes exactly a setting's form of a number.
    const std::optional<double> value = text::decimal_value(text);
    if (!value || !std::isfinite(*value)) return false;
    number = {*value, text};
    return true;
}

// Exactly four numbers between commas into scale.
bool read_scale(std::string_view numbers, Scale& scale) {
    SettingNumber* const read[] = {&scale.raw_low, &scale.raw_high, &scale.low, &scale.high};
    for (SettingNumber* number : read) {
        const std::size_t comma = numbers.find(',');
        if ((comma == std::string_view::npos) != (number == read[3])) return false;
        if (!read_number(numbers.substr(0, comma), *number)) return false;
        numbers.remove_prefix(comma == std::string_view::npos ? numbers.size() : comma + 1);
    }
    return true;
}

}  // namespace

bool is_tag_name(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

bool is_setting(std::string_view text) {
    for (const char c : text)
        if (c == '=' || c == '<' || c == '>') return true;
    return false;
}

PartRead read_setting(std::string_view part, ChannelSettings& settings) {
    const SettingKeyRow* row = nullptr;
    for (const SettingKeyRow& r : setting_keys) {
        if (part.empty() || part[0] != r.prefix[0] || !part.starts_with(r.prefix)) continue;
        row = &r;
        break;
    }
    if (!row) {
        if (!is_setting(part)) return {};
        return {std::nullopt, SettingFault::UnknownKey};
    }
    const std::string_view rest = part.substr(row->prefix.size());
    switch (row->key) {
        case SettingKey::Scale: {
            Scale scale;
            if (!read_scale(rest, scale)) return {std::nullopt, SettingFault::NumberDoesNotParse};
            if (scale.raw_low.value == scale.raw_high.value) return {std::nullopt, SettingFault::ScaleRangeEmpty};
            settings.scale = scale;
            break;
        }
        case SettingKey::Decimals: {
            SettingNumber places;
            if (!read_number(rest, places)) return {std::nullopt, SettingFault::NumberDoesNotParse};
            if (!(places.value >= 0 && places.value <= 6) || std::trunc(places.value) != places.value)
                return {std::nullopt, SettingFault::DecimalsOutsideRange};
            settings.decimals = places;
            break;
        }
        case SettingKey::Lookup:
            if (rest.empty()) return {std::nullopt, SettingFault::LookupWithoutName};
            settings.lookup = rest;
            break;
        case SettingKey::Tag:
            if (!is_tag_name(rest)) return {std::nullopt, SettingFault::TagNotAName};
            settings.tags.push_back(rest);
            break;
        default: {
            SettingNumber limit;
            if (!read_number(rest, limit)) return {std::nullopt, SettingFault::NumberDoesNotParse};
            *limit_of(settings, row->key) = limit;
        }
    }
    return {row->key, std::nullopt};
}

SettingsRead read_settings(std::string_view name_text) {
    SettingsRead read;
    std::string_view text = name_text;
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    // The end of the first setting of those that end the text.
    std::size_t typed_end = std::string_view::npos;
    // The parts between ";", the first two (name and unit) left out.
    std::size_t semicolon = text.find(';');
    if (semicolon != std::string_view::npos) semicolon = text.find(';', semicolon + 1);
    while (semicolon != std::string_view::npos) {
        const std::size_t from = semicolon + 1;
        semicolon = text.find(';', from);
        const std::string_view part =
            text.substr(from, semicolon == std::string_view::npos ? std::string_view::npos : semicolon - from);
        const PartRead part_read = read_setting(part, read.settings);
        if (part_read.fault) {
            read.error = SettingError{std::string(part), *part_read.fault};
            break;
        }
        if (!part_read.key)
            typed_end = std::string_view::npos;
        else if (typed_end == std::string_view::npos)
            typed_end = from + part.size();
    }
    read.typed_text = name_text.substr(0, typed_end);
    return read;
}

}  // namespace profile
