// The settings a word line gives its channel: the ";" parts of its name text
// after the name and the unit that hold "=", "<" or ">" (scaling, decimals,
// limits, a lookup), each a key, an operator and a number, in any order,
// exact case. A part without those characters is no setting: the type part,
// or any other text, which keeps its meaning.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace profile {

// A number as a setting writes it: an optional sign, digits, and optionally
// a dot and digits; no exponent, no decimal comma. Its text views the line's
// own, which must outlive it, so that the setting shows as the line wrote it
// (a run keeps only the value).
struct SettingNumber {
    double value = 0;
    std::string_view text;
};

// Every setting holds "=", "<" or ">": a text without them holds none.
bool is_setting(std::string_view text);

// A tag's name: letters, digits, "_" and "-", at least one.
bool is_tag_name(std::string_view text);

enum class SettingKey { Scale, Decimals, WarnAbove, WarnBelow, ErrorAbove, ErrorBelow, Lookup, Tag };

struct SettingKeyRow {
    SettingKey key;
    std::string_view prefix;  // the key and its operator
};

// Every setting. No prefix begins another.
inline constexpr std::array<SettingKeyRow, 8> setting_keys{{
    {SettingKey::Scale, "scale="},        // RAW_LOW,RAW_HIGH,LOW,HIGH: the value shown is linear in the raw value
    {SettingKey::Decimals, "decimals="},  // 0 to 6 places, rounded half away from zero
    {SettingKey::WarnAbove, "warn>"},
    {SettingKey::WarnBelow, "warn<"},
    {SettingKey::ErrorAbove, "error>"},
    {SettingKey::ErrorBelow, "error<"},
    {SettingKey::Lookup, "lookup="},  // a PRTG value lookup for the channel
    {SettingKey::Tag, "tag="},        // a name "Lines,Tag=" selects the line by; a line may have several
}};

struct Scale {
    SettingNumber raw_low, raw_high, low, high;  // raw_low and raw_high differ
};

// A later part with the same key and operator replaces an earlier one.
struct ChannelSettings {
    std::optional<Scale> scale;
    std::optional<SettingNumber> decimals;  // a whole number from 0 to 6
    std::optional<SettingNumber> warn_above, warn_below, error_above, error_below;
    std::optional<std::string_view> lookup;  // not empty; views the text read
    std::vector<std::string_view> tags;      // in the order written; view the text read
};

enum class SettingFault {
    NumberDoesNotParse,  // also a scale without exactly four numbers
    ScaleRangeEmpty,     // RAW_LOW equals RAW_HIGH
    DecimalsOutsideRange,
    UnknownKey,  // a part with "=", "<" or ">" that begins with no key
    LookupWithoutName,
    TagNotAName,  // empty, or another character than letters, digits, "_" and "-"
};

struct SettingError {
    std::string part;  // as the line has it
    SettingFault fault;
};

struct SettingsRead {
    ChannelSettings settings;
    std::optional<SettingError> error;  // the first bad part; the settings hold those before it
    // The name text up to the end of the first of the settings that end it:
    // the type part it names stands there (the settings after it change
    // nothing of it), read in fewer characters.
    std::string_view typed_text;
};

// The settings of a name text (the whole text after "address: ", without the
// cut the name gets); blanks that end the text are not part of the last part.
// The settings view name_text.
SettingsRead read_settings(std::string_view name_text);

// One part into settings: the key it sets, nothing for a part that is no
// setting, or the fault (settings unchanged). The settings view part.
struct PartRead {
    std::optional<SettingKey> key;
    std::optional<SettingFault> fault;
};
PartRead read_setting(std::string_view part, ChannelSettings& settings);

}  // namespace profile
