// A setting as a line writes it, from what the reading kept: the tests and
// the fuzzer check that reading keeps each setting's own text.
#pragma once

#include <optional>
#include <string>

#include "profile/channel_settings.h"

namespace test_support {

// The setting of key ("warn>80", "scale=0,27648,0,150"); empty when the
// settings do not have it.
inline std::string setting_text(const profile::ChannelSettings& s, profile::SettingKey key) {
    using profile::SettingKey;
    std::string prefix;
    for (const profile::SettingKeyRow& row : profile::setting_keys)
        if (row.key == key) prefix = std::string(row.prefix);
    const auto limit = [&](const std::optional<profile::SettingNumber>& n) {
        return n ? prefix.append(n->text) : std::string();
    };
    switch (key) {
        case SettingKey::Scale:
            if (!s.scale) return "";
            for (const profile::SettingNumber& n : {s.scale->raw_low, s.scale->raw_high, s.scale->low, s.scale->high})
                prefix.append(n.text).push_back(',');
            prefix.pop_back();
            return prefix;
        case SettingKey::Decimals: return limit(s.decimals);
        case SettingKey::Lookup: return s.lookup ? prefix.append(*s.lookup) : "";
        case SettingKey::WarnAbove: return limit(s.warn_above);
        case SettingKey::WarnBelow: return limit(s.warn_below);
        case SettingKey::ErrorAbove: return limit(s.error_above);
        case SettingKey::ErrorBelow: return limit(s.error_below);
        case SettingKey::Tag: return s.tags.empty() ? "" : prefix.append(s.tags.back());
    }
    return "";
}

}  // namespace test_support
