// The channel plan of one area, the value decoding and the dump over
// arbitrary bytes, name texts and parameter lines. Properties: the dump lines
// each begin "DMP ", carry at most 16 hex pairs in one of the three shapes and
// give back the bytes, and the hex text of a span is the hex pairs of the bytes
// it holds; the plan walks the window from its first byte, each channel one
// value width after the one before, none beyond the window, and the request
// holds the window and the last value whole; a value is decoded as its type
// says from the bytes at its offset (missing ones 0): Int the signed and Word
// the unsigned reading of two bytes, Bcd their BCD reading (-1 for a digit
// A-F), DInt, DWord and Real four bytes as signed, unsigned and IEEE single,
// LInt, ULInt and LReal eight bytes as signed, unsigned and IEEE double; its
// text is the decimal of a whole number or, for a finite Real or LReal, a text
// with one dot and no exponent that reads back as the same float or double bit
// for bit, without trailing zeros but ".0", and with at most 9 (17)
// significant digits unless whole; the type is the override's when the line has one, else that of a
// type part (followed by a blank, the end, or ";" and a setting), and no type
// later in the table (or, among overrides, none with a comma when the chosen
// one has none) occurs too; a data-block line takes only a new type part that
// ends it, its settings aside, and shows its name text up to the first ";"
// with the type's name as unit; on a word line the unit is the type's name
// when the name text has no unit part or the type is overridden, and the
// shown name and the unit hold no ";". The name text and the parameter line
// also go through the TSAP reading of a profile's texts (they reach it
// unchecked): characters 1-2 and 4-5 as four hex digits, a digit outside
// 0-9, A-F and a-f read as 0, and 0 for a shorter text or one that begins
// with "$". The name text also goes through the settings reading: each part
// after the name and the unit is a setting that shows back as it was read, a
// fault that sets nothing, or, when it holds no "=", "<" or ">", nothing;
// the first fault of the text is that of its first faulting part, every
// setting read from the whole text shows back as one of its parts, and the
// text as far as its first closing setting names the type the whole text
// names (on a word line and on a data-block line). A bit
// line of the window with the name text ("* E<byte>.<bit>: name", or
// "* DB10.DBX...") ends the run naming its address unless the bit reads as
// 0 to 7; else, unless its settings have a fault, it gives one channel named
// by its address and the name text up to the first ";", with the unit part
// after it or Bool, placed in address order among the values (the value that
// holds its byte, having no line, gives none), whose value is that bit of
// its byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "plan/channel_plan.h"
#include "profile/channel_settings.h"
#include "profile/profile.h"
#include "selection/parameter_line.h"
#include "support/setting_text.h"
#include "text/failure.h"
#include "text/text.h"
#include "trace/byte_dump.h"
#include "values/value_text.h"
#include "values/value_types.h"

namespace {

using namespace values;
using namespace trace;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::vector<std::uint8_t> bytes_of_hex(std::string_view hex) {
    FUZZ_CHECK(hex.size() % 2 == 0);
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        FUZZ_CHECK(hex_value(hex[i]) >= 0 && hex_value(hex[i + 1]) >= 0);
        bytes.push_back(static_cast<std::uint8_t>(hex_value(hex[i]) * 16 + hex_value(hex[i + 1])));
    }
    return bytes;
}

// Each line: "DMP ", k pairs "HH " (k at most 16, only the last line below 16),
// then fillers " .." up to 42 characters after "DMP " when k is 13 or less.
void check_dump_lines(const std::vector<std::string>& lines, const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> read_back;
    bool last_seen = false;
    for (const std::string_view line : lines) {
        FUZZ_CHECK(line.find('\n') == std::string_view::npos);
        FUZZ_CHECK(!last_seen);  // a line of fewer than 16 pairs is the last
        FUZZ_CHECK(line.substr(0, 4) == "DMP ");
        const std::string_view body = line.substr(4);
        std::size_t pairs = 0;
        while (3 * pairs + 3 <= body.size() && hex_value(body[3 * pairs]) >= 0 && hex_value(body[3 * pairs + 1]) >= 0 &&
               body[3 * pairs + 2] == ' ') {
            read_back.push_back(
                static_cast<std::uint8_t>(hex_value(body[3 * pairs]) * 16 + hex_value(body[3 * pairs + 1])));
            ++pairs;
        }
        FUZZ_CHECK(pairs >= 1 && pairs <= 16);
        if (pairs < 16) last_seen = true;
        const std::string_view filler = body.substr(3 * pairs);
        if (pairs >= 14) {
            FUZZ_CHECK(filler.empty());
        } else {
            FUZZ_CHECK(body.size() == 42);
            for (std::size_t i = 0; i < filler.size(); i += 3) FUZZ_CHECK(filler.substr(i, 3) == " ..");
        }
    }
    FUZZ_CHECK(read_back == bytes);
}

void check_hex_text(const std::vector<std::uint8_t>& bytes, std::int64_t offset, std::int64_t width) {
    FUZZ_CHECK(bytes_of_hex(hex_text(bytes, 0, static_cast<std::int64_t>(bytes.size()))) == bytes);
    // The bytes a wide value is read from, as far as the span holds them.
    const std::vector<std::uint8_t> part = bytes_of_hex(hex_text(bytes, offset, width));
    const auto first =
        static_cast<std::size_t>(std::min<std::int64_t>(offset, static_cast<std::int64_t>(bytes.size())));
    const std::size_t end = std::min(first + static_cast<std::size_t>(width), bytes.size());
    FUZZ_CHECK(part == std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(first),
                                                 bytes.begin() + static_cast<std::ptrdiff_t>(end)));
}

bool contains(const std::string& s, char before, std::string_view name, char after) {
    return s.find(before + std::string(name) + after) != std::string::npos;
}

bool is_setting_part(std::string_view part) { return part.find_first_of("=<>") != std::string_view::npos; }

// ";NAME" followed by a blank, or by ";" and a part that is a setting.
bool has_type_part(const std::string& text, std::string_view name) {
    const std::string mark = ";" + std::string(name);
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
        const std::size_t after = at + mark.size();
        if (after >= text.size()) continue;
        if (text[after] == ' ') return true;
        if (text[after] == ';' &&
            is_setting_part(std::string_view(text).substr(after + 1, text.find(';', after + 1) - after - 1)))
            return true;
    }
    return false;
}

std::size_t rank(ValueType type) { return static_cast<std::size_t>(&row_of(type) - value_types.data()); }

// The chosen type occurs and beats every other that occurs; on a data-block
// line without an override, check_data_block_type says which type counts.
void check_type_choice(const std::string& name, const std::string& line, ValueType type, bool overridden,
                       bool data_block) {
    const std::string name_blank = name + " ";
    const std::string line_blank = line + " ";
    const std::string_view chosen = row_of(type).name;
    bool any_override = false;
    for (const ValueTypeRow& row : value_types)
        any_override =
            any_override || contains(line_blank, ',', row.name, ' ') || contains(line_blank, ',', row.name, ',');
    FUZZ_CHECK(overridden == any_override);
    if (overridden) {
        const bool chosen_comma = contains(line_blank, ',', chosen, ',');
        FUZZ_CHECK(chosen_comma || contains(line_blank, ',', chosen, ' '));
        for (const ValueTypeRow& row : value_types) {
            if (contains(line_blank, ',', row.name, ',')) FUZZ_CHECK(chosen_comma && rank(row.type) <= rank(type));
            if (!chosen_comma && contains(line_blank, ',', row.name, ' ')) FUZZ_CHECK(rank(row.type) <= rank(type));
        }
        return;
    }
    if (data_block) return;
    if (type != ValueType::Int) FUZZ_CHECK(has_type_part(name_blank, chosen));
    for (const ValueTypeRow& row : value_types)
        if (rank(row.type) > rank(type)) FUZZ_CHECK(!has_type_part(name_blank, row.name));
}

// A data-block line without an override: only a new type part that ends it,
// the parts that are settings after it aside.
void check_data_block_type(const std::string& name, ValueType type) {
    std::string_view end = name;
    while (!end.empty() && end.back() == ' ') end.remove_suffix(1);
    while (end.rfind(';') != std::string_view::npos && is_setting_part(end.substr(end.rfind(';') + 1)))
        end = end.substr(0, end.rfind(';'));
    FUZZ_CHECK(!row_of(type).word_lines_only || type == ValueType::Int);
    for (const ValueTypeRow& row : value_types) {
        if (row.word_lines_only) continue;
        const bool ends_with_it = end.ends_with(";" + std::string(row.name));
        FUZZ_CHECK(ends_with_it == (type == row.type));
    }
}

// Bits is the unsigned type of the floating-point type's width; digits the
// most significant digits a shortest text of a fraction needs.
template <typename Bits, typename Floating>
void check_real_text(Floating value, const std::string& text, std::size_t digits_at_most) {
    FUZZ_CHECK(std::count(text.begin(), text.end(), '.') == 1);
    FUZZ_CHECK(text.find_first_not_of("-0123456789.") == std::string::npos);
    Floating back = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), back);
    FUZZ_CHECK(result.ec == std::errc() && result.ptr == text.data() + text.size());
    FUZZ_CHECK(std::bit_cast<Bits>(back) == std::bit_cast<Bits>(value));
    const std::string fraction = text.substr(text.find('.') + 1);
    FUZZ_CHECK(!fraction.empty());
    FUZZ_CHECK(fraction == "0" || fraction.back() != '0');
    FUZZ_CHECK((fraction == "0") == (std::trunc(value) == value));
    if (fraction != "0") {
        std::string digits = text;
        std::erase(digits, '-');
        std::erase(digits, '.');
        digits.erase(0, digits.find_first_not_of('0'));
        FUZZ_CHECK(digits.size() <= digits_at_most);
    }
}

// The value of the type from the bytes at offset, each byte the span does not
// hold read as 0; Bcd from the four hex digits of its two bytes.
void check_value(const std::vector<std::uint8_t>& bytes, std::int64_t offset, ValueType type, const Value& value) {
    const auto byte_at = [&](std::int64_t i) -> std::uint32_t {
        return i < static_cast<std::int64_t>(bytes.size()) ? bytes[static_cast<std::size_t>(i)] : 0;
    };
    const std::uint32_t reading16 = byte_at(offset) << 8 | byte_at(offset + 1);
    const std::uint32_t reading32 = reading16 << 16 | byte_at(offset + 2) << 8 | byte_at(offset + 3);
    const std::uint64_t reading64 = std::uint64_t{reading32} << 32 | byte_at(offset + 4) << 24 |
                                    byte_at(offset + 5) << 16 | byte_at(offset + 6) << 8 | byte_at(offset + 7);
    const auto whole = [&](std::int64_t expected) {
        FUZZ_CHECK(std::holds_alternative<std::int64_t>(value) && std::get<std::int64_t>(value) == expected);
    };
    switch (type) {
        case ValueType::Int: whole(static_cast<std::int16_t>(reading16)); break;
        case ValueType::Bcd: {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(reading16));
            const std::string digits = hex;
            const bool decimal = digits.find_first_not_of("0123456789") == std::string::npos;
            whole(decimal ? std::stoi(digits) : -1);
            break;
        }
        case ValueType::DInt: whole(static_cast<std::int32_t>(reading32)); break;
        case ValueType::Word:
        case ValueType::DWord: {
            const std::uint32_t expected = type == ValueType::Word ? reading16 : reading32;
            FUZZ_CHECK(std::holds_alternative<std::uint64_t>(value) && std::get<std::uint64_t>(value) == expected);
            break;
        }
        case ValueType::Real:
            FUZZ_CHECK(std::holds_alternative<float>(value) &&
                       std::bit_cast<std::uint32_t>(std::get<float>(value)) == reading32);
            break;
        case ValueType::LInt: whole(static_cast<std::int64_t>(reading64)); break;
        case ValueType::ULInt:
            FUZZ_CHECK(std::holds_alternative<std::uint64_t>(value) && std::get<std::uint64_t>(value) == reading64);
            break;
        case ValueType::LReal:
            FUZZ_CHECK(std::holds_alternative<double>(value) &&
                       std::bit_cast<std::uint64_t>(std::get<double>(value)) == reading64);
            break;
    }
    FUZZ_CHECK(is_floating(value) == (type == ValueType::Real || type == ValueType::LReal));
    if (!is_floating(value)) {
        FUZZ_CHECK(is_finite(value));
        const std::string expected = std::holds_alternative<std::int64_t>(value)
                                         ? std::to_string(std::get<std::int64_t>(value))
                                         : std::to_string(std::get<std::uint64_t>(value));
        FUZZ_CHECK(value_text(value) == expected);
        return;
    }
    if (const double* lreal = std::get_if<double>(&value)) {
        FUZZ_CHECK(is_finite(value) == std::isfinite(*lreal));
        if (std::isfinite(*lreal)) check_real_text<std::uint64_t>(*lreal, value_text(value), 17);
        return;
    }
    const float real = std::get<float>(value);
    FUZZ_CHECK(is_finite(value) == std::isfinite(real));
    if (std::isfinite(real)) check_real_text<std::uint32_t>(real, value_text(value), 9);
}

// The shown name and the unit of a channel planned from the name text.
void check_name_and_unit(const std::string& name, const plan::PlannedChannel& channel, bool data_block,
                         bool overridden) {
    const std::string prefix = (data_block ? "DB10.DBW" : "EW") + std::to_string(channel.address) + ": ";
    FUZZ_CHECK(channel.name.starts_with(prefix));
    const std::string shown = channel.name.substr(prefix.size());
    const std::string_view type_name = row_of(channel.type).name;
    if (data_block) {
        FUZZ_CHECK(shown == name.substr(0, name.find(';')));
        FUZZ_CHECK(channel.unit == type_name);
        return;
    }
    FUZZ_CHECK(channel.unit.find(';') == std::string::npos && channel.unit.size() <= 99);
    FUZZ_CHECK(shown.find(';') == std::string::npos);
    FUZZ_CHECK(std::string_view(name).substr(0, shown.size()) == shown);
    if (name.find(';') == std::string::npos) FUZZ_CHECK(shown == name);
    if (name.find(';') == std::string::npos || overridden) FUZZ_CHECK(channel.unit == type_name);
}

// The profile's TSAP texts: characters 1-2 and 4-5 as four hex digits.
std::uint16_t tsap_reading(const std::string& text) {
    if (text.size() < 5 || text[0] == '$') return 0;
    std::uint16_t v = 0;
    for (const std::size_t i : {0, 1, 3, 4}) {
        const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
        v = static_cast<std::uint16_t>(v * 16 + std::max(hex_value(c), 0));
    }
    return v;
}

void check_tsaps(const std::string& local, const std::string& remote) {
    profile::Profile profile;
    profile.rack_text = "0";
    profile.slot_text = "2";
    profile.local_tsap_text = local;
    profile.remote_tsap_text = remote;
    profile::read_numbers(profile);
    FUZZ_CHECK(profile.local_tsap == tsap_reading(local));
    FUZZ_CHECK(profile.remote_tsap == tsap_reading(remote));
}

// The parts after the name and the unit of the name text, its ending blanks aside.
std::vector<std::string> parts_after_unit(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (int index = 0;; ++index) {
        const std::size_t semicolon = text.find(';', from);
        if (index >= 2) parts.push_back(text.substr(from, semicolon - from));
        if (semicolon == std::string::npos) return parts;
        from = semicolon + 1;
    }
}

void check_settings(const std::string& name) {
    const std::vector<std::string> parts = parts_after_unit(name);
    std::optional<std::string> first_fault;
    for (const std::string& part : parts) {
        profile::ChannelSettings settings;
        const profile::PartRead read = profile::read_setting(part, settings);
        FUZZ_CHECK(!(read.key && read.fault));
        if (read.key) FUZZ_CHECK(test_support::setting_text(settings, *read.key) == part);
        if (!read.key) {
            for (const profile::SettingKeyRow& row : profile::setting_keys)
                FUZZ_CHECK(test_support::setting_text(settings, row.key).empty());
        }
        if (!read.key && !read.fault) FUZZ_CHECK(part.find_first_of("=<>") == std::string::npos);
        if (read.fault && !first_fault) first_fault = part;
    }
    const profile::SettingsRead whole = profile::read_settings(name);
    FUZZ_CHECK(whole.error.has_value() == first_fault.has_value());
    if (whole.error) FUZZ_CHECK(whole.error->part == *first_fault);
    for (const profile::SettingKeyRow& row : profile::setting_keys) {
        const std::string text = test_support::setting_text(whole.settings, row.key);
        if (!text.empty()) FUZZ_CHECK(std::find(parts.begin(), parts.end(), text) != parts.end());
    }
    if (!whole.error)
        for (const bool data_block : {false, true})
            FUZZ_CHECK(profile::named_type(whole.typed_text, data_block) == profile::named_type(name, data_block));
}

// A line of the profile cannot hold a line end or Ctrl-Z.
std::string on_one_line(std::string s) {
    for (char& c : s)
        if (c == '\n' || c == '\r' || c == '\x1a') c = '_';
    return s;
}

void check_bit_line(const std::string& given_name, const std::string& given_bit, std::int32_t start, std::int32_t words,
                    std::int64_t byte_offset, const std::vector<std::uint8_t>& bytes, bool data_block) {
    const std::string name = on_one_line(given_name);
    std::string bit_text = on_one_line(given_bit);
    std::replace(bit_text.begin(), bit_text.end(), ':', '_');
    const std::int64_t byte = start + byte_offset;
    const std::string address = (data_block ? "DB10.DBX" : "E") + std::to_string(byte) + "." + bit_text;
    const std::string area = data_block ? "DBase=10" : "Input";
    const selection::Selection selection = selection::interpret_parameter_line(
        "Plc1.txt " + area + ",Strt=" + std::to_string(start) + ",No=" + std::to_string(words));
    std::int32_t bit = -1;
    const bool good_bit = text::try_parse_integer(bit_text, bit) && bit >= 0 && bit <= 7;
    // A data-block line's name is cut with the line from after its first dot.
    const std::string line = "* " + address + ": " + name;
    const std::string working = data_block ? "* D" + line.substr(9, 99) : line;
    const std::string name_99 = working.substr(working.find(':') + 2, 99);
    profile::Profile profile;
    try {
        profile = profile::read_profile_text(line + "\n", selection);
    } catch (const ParseFailure& failure) {
        const std::string what = failure.what();
        if (what.starts_with("not a bit address: ")) {
            FUZZ_CHECK(!good_bit && failure.text() == address);
        } else {
            FUZZ_CHECK(good_bit && what.starts_with("not a setting: "));
        }
        return;
    }
    FUZZ_CHECK(good_bit);
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    const std::vector<plan::PlannedChannel>& channels = plan.areas.front().channels;
    const bool in_window = byte_offset < plan.window_bytes;
    std::size_t bits = 0;
    std::int64_t last_offset = 0;
    for (const plan::PlannedChannel& channel : channels) {
        FUZZ_CHECK(channel.offset >= last_offset);
        last_offset = channel.offset;
        if (channel.bit < 0) {
            // The value that holds the bit's byte has no line: it shows none.
            FUZZ_CHECK(!in_window || byte_offset < channel.offset ||
                       byte_offset >= channel.offset + row_of(channel.type).bytes);
            continue;
        }
        ++bits;
        FUZZ_CHECK(channel.offset == byte_offset && channel.bit == bit && channel.address == byte);
        const std::size_t semicolon = name_99.find(';');
        FUZZ_CHECK(channel.name == (data_block ? "DB10.DBX" : "E") + std::to_string(byte) + "." + std::to_string(bit) +
                                       ": " + name_99.substr(0, semicolon));
        std::string unit = semicolon == std::string::npos ? "" : name_99.substr(semicolon + 1);
        unit = unit.substr(0, unit.find(';'));
        FUZZ_CHECK(channel.unit == (unit.empty() ? "Bool" : unit));
        const Value value = decode_bit(bytes, channel.offset, channel.bit);
        const auto at = static_cast<std::size_t>(byte_offset);
        const std::uint8_t holder = at < bytes.size() ? bytes[at] : 0;
        FUZZ_CHECK(std::get<std::int64_t>(value) == ((holder >> bit) & 1));
    }
    FUZZ_CHECK(bits == (in_window ? 1u : 0u));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::size_t count = input.ConsumeIntegralInRange<std::size_t>(0, 80);
    const auto words = input.ConsumeIntegralInRange<std::int32_t>(1, selection::max_word_count);
    const std::vector<std::uint8_t> bytes = input.ConsumeBytes<std::uint8_t>(count);
    const std::string name = input.ConsumeRandomLengthString(300);
    const std::string parameter_line = input.ConsumeRandomLengthString(300);
    const auto start = input.ConsumeIntegralInRange<std::int32_t>(0, 200);
    // A data-block line only where the parameter line selects a data block.
    const bool data_block = parameter_line.find("DBase=") != std::string::npos;

    check_tsaps(name, parameter_line);
    check_settings(name);
    check_dump_lines(dump_lines(bytes), bytes);

    // One area's window with the name text on each of its word lines.
    selection::Selection selection;
    selection.walked = {data_block ? plc::Area::DataBlock : plc::Area::Input};
    selection.data_block = 10;
    selection.start_address = start;
    selection.word_count = words;
    selection.type_override = selection::override_type(parameter_line);
    profile::Profile profile;
    for (std::int64_t offset = 0; offset < 2 * words + 8; ++offset)
        profile.lines.push_back(profile::word_line(selection.walked.front(), offset, name));
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);

    FUZZ_CHECK(plan.areas.size() == 1 && !plan.capped && plan.window_bytes == 2 * words);
    const std::vector<plan::PlannedChannel>& channels = plan.areas.front().channels;
    const bool overridden = selection.type_override.has_value();
    const ValueType type = overridden ? *selection.type_override : profile::named_type(name, data_block);
    check_type_choice(name, parameter_line, type, overridden, data_block);
    if (data_block && !overridden) check_data_block_type(name, type);

    const std::int64_t width = row_of(type).bytes;
    FUZZ_CHECK(static_cast<std::int64_t>(channels.size()) == (plan.window_bytes + width - 1) / width);
    for (std::size_t k = 0; k < channels.size(); ++k) {
        const plan::PlannedChannel& channel = channels[k];
        FUZZ_CHECK(channel.type == type);
        FUZZ_CHECK(channel.offset == static_cast<std::int64_t>(k) * width && channel.offset < plan.window_bytes);
        FUZZ_CHECK(channel.address == start + channel.offset);
        check_name_and_unit(name, channel, data_block, overridden);
        check_value(bytes, channel.offset, type, decode_value(bytes, channel.offset, type));
    }
    FUZZ_CHECK(plan.request_bytes == std::max(plan.window_bytes, channels.back().offset + width));
    check_hex_text(bytes, channels.back().offset, width);

    const std::string bit_text = input.ConsumeRandomLengthString(8);
    const auto byte_offset = input.ConsumeIntegralInRange<std::int64_t>(0, 2 * selection::max_word_count + 1);
    check_bit_line(name, bit_text, start, words, byte_offset, bytes, data_block);
    return 0;
}
