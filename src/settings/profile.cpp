#include "settings/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "settings/bit_lines.h"
#include "settings/channel_settings.h"
#include "text/failure.h"
#include "text/lines.h"
#include "text/text.h"

namespace settings {

using text::copy;
using text::position_of;
using text::tail_up_to_99;

namespace {

constexpr int key_length = 13;
constexpr int max_name_offset = 127;  // offsets below this are stored

std::string read_file(const std::string& path) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) throw IoFailure("cannot open the profile " + path + ": " + std::strerror(errno));
    std::string bytes;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) bytes.append(buffer, n);
    if (std::ferror(file.get())) throw IoFailure("cannot read the profile " + path);
    return bytes;
}

// True when the line's first 13 characters are the key; the value is then
// characters 14 to 112.
bool key_value(const std::string& line, std::string_view key, std::string& value) {
    if (line.compare(0, key_length, key) != 0) return false;
    value = tail_up_to_99(line, key_length + 1);
    return true;
}

// The keys a run needs, as the profile writes them.
constexpr std::string_view needed_keys[] = {"IP-Addr....: ", "SPS-Rack...: ", "SPS-Slot...: "};

void read_key(Profile& profile, const std::string& line, int line_number) {
    if (line.size() < key_length) return;
    for (std::string_view key : needed_keys) {
        if (line.compare(0, key_length - 1, key.substr(0, key_length - 1)) == 0 && line[key_length - 1] != ' ') {
            profile.keys_without_blank.emplace_back(key);
            return;
        }
    }
    std::string con_typ;
    if (key_value(line, "IP-Addr....: ", profile.controller_address)) return;
    if (key_value(line, "SPS-Rack...: ", profile.rack_text)) {
        profile.rack_line = line_number;
        return;
    }
    if (key_value(line, "SPS-Slot...: ", profile.slot_text)) {
        profile.slot_line = line_number;
        return;
    }
    if (key_value(line, "SPS-Type...: ", profile.controller_type)) return;
    if (key_value(line, "SPS-Local..: ", profile.local_tsap_text)) return;
    if (key_value(line, "SPS-Remote.: ", profile.remote_tsap_text)) return;
    if (key_value(line, "SPS-Profile: ", profile.profile_label)) return;
    if (key_value(line, "Description: ", profile.description)) return;
    if (key_value(line, "SPS-ConTyp.: ", con_typ))
        profile.connection_type = static_cast<std::uint16_t>(position_of(copy(line, key_length + 1, 1), "POS"));
}

// Without an area keyword the filter compares with "* xx", in an overview
// group with "* xB": lines beginning so pass it, have their address read and
// are stored nowhere.
std::string_view filter_prefix(const Selection& selection) {
    if (selection.collects_group) return "* xB";
    return selection.collected_area ? plc::row_of(*selection.collected_area).profile_prefix : "* xx";
}

bool passes_filter(const Selection& selection, const std::string& working) {
    if (copy(working, 1, 4) == filter_prefix(selection)) return true;
    // Overview mode takes the word lines of inputs, outputs and merkers.
    return selection.collects_group && working.size() >= 4 && working[3] == 'W' &&
           position_of(copy(working, 3, 1), "E A M") > 0;
}

std::string_view fault_text(SettingFault fault) {
    switch (fault) {
        case SettingFault::NumberDoesNotParse: return "a number that does not parse";
        case SettingFault::ScaleRangeEmpty: return "scale with RAW_LOW equal to RAW_HIGH";
        case SettingFault::DecimalsOutsideRange: return "decimals outside 0 to 6";
        case SettingFault::UnknownKey: return "unknown key";
        case SettingFault::LookupWithoutName: return "lookup without a name";
    }
    return "";
}

values::Presentation presentation_of(const ChannelSettings& settings) {
    values::Presentation p;
    if (const auto& s = settings.scale)
        p.scale = values::LinearScale{s->raw_low.value, s->raw_high.value, s->low.value, s->high.value};
    if (settings.decimals) p.decimals = static_cast<int>(settings.decimals->value);
    const auto value_of = [](const std::optional<SettingNumber>& n) -> std::optional<double> {
        return n ? std::optional<double>(n->value) : std::nullopt;
    };
    p.limits = {value_of(settings.warn_above), value_of(settings.warn_below), value_of(settings.error_above),
                value_of(settings.error_below)};
    if (settings.lookup) p.lookup = *settings.lookup;
    return p;
}

// The integer parse of text; a failure names the line and the part. The
// message is made only then: most lines parse.
std::int32_t parsed(std::string_view text, int line_number, std::string_view part) {
    std::int32_t value = 0;
    if (!text::try_parse_integer(text, value))
        throw ParseFailure(std::string(text),
                           "profile line " + text::decimal_text(line_number) + ", " + std::string(part));
    return value;
}

// What a line's whole name text sets: what its settings make of the value,
// and the text as far as it names the type.
struct LineSettings {
    values::Presentation presentation;
    std::string_view typed_text;
};

// The settings of a line's whole name text; nothing when it has none. Throws
// ParseFailure, naming the line and the part, on a bad one.
std::optional<LineSettings> line_settings(std::string_view name_text, int line_number) {
    // Every setting holds one of these: a line without them has none.
    if (std::none_of(name_text.begin(), name_text.end(), [](char c) { return c == '=' || c == '<' || c == '>'; }))
        return std::nullopt;
    SettingsRead read = read_settings(name_text);
    if (read.error)
        throw ParseFailure::described(
            "not a setting", read.error->part,
            "profile line " + text::decimal_text(line_number) + ", " + std::string(fault_text(read.error->fault)));
    values::Presentation presentation = presentation_of(read.settings);
    if (!presentation.any()) return std::nullopt;
    return LineSettings{std::move(presentation), read.typed_text};
}

// A later line for the same word replaces the settings of an earlier one.
void store_settings(Profile& profile, plc::Area area, std::int64_t offset, std::string_view name_text,
                    int line_number) {
    if (!profile.word_settings.empty())
        std::erase_if(profile.word_settings,
                      [&](const WordSettings& w) { return w.area == area && w.offset == offset; });
    std::optional<LineSettings> settings = line_settings(name_text, line_number);
    if (!settings) return;
    profile.word_settings.push_back({area, offset,
                                     values::named_type(settings->typed_text, area == plc::Area::DataBlock),
                                     std::move(settings->presentation)});
}

// The whole text after "address: " (after "DB10.DBW0: " on a data-block
// line), without the cut of a name's 99 characters: the settings come from it.
std::string_view whole_name_text(const std::string& line, const std::string& working) {
    std::size_t from = static_cast<std::size_t>(position_of(":", working)) + 1;
    if (text::begins_with(line, "* DB")) from = from - 3 + static_cast<std::size_t>(position_of(".", line)) + 2;
    return from < line.size() ? std::string_view(line).substr(from) : "";
}

// The block number of a data-block line; throws ParseFailure, naming the
// line, when it does not parse.
std::int32_t block_number(const std::string& line, int line_number) {
    return parsed(copy(line, 5, position_of(".", tail_up_to_99(line, 5)) - 1), line_number, "data-block number");
}

// A bit line of the collected area, read as a word line of its area is: its
// address read (a bad one ends the run), then passed over outside the window
// or another data block, else stored with its settings. False for any other
// line.
bool read_bit_line(Profile& profile, const Selection& selection, const std::string& line, const std::string& working,
                   int line_number) {
    const plc::AreaRow& row = plc::row_of(*selection.collected_area);
    const std::optional<BitAddress> address = bit_address(working, row.bit_prefix);
    if (!address) return false;
    if (address->fault != BitFault::None)
        throw ParseFailure::described(
            "not a bit address", written_address(line),
            "profile line " + text::decimal_text(line_number) + ", " + std::string(fault_text(address->fault)));

    const std::int64_t first = selection.start_address;
    const std::int64_t last = first + 2 * static_cast<std::int64_t>(selection.word_count) - 1;
    if (address->byte < first || address->byte > last) return true;
    const std::int64_t offset = address->byte - first;
    if (offset >= max_name_offset) return true;
    if (row.area == plc::Area::DataBlock && block_number(line, line_number) != selection.data_block) return true;

    std::optional<values::Presentation> presentation;
    if (std::optional<LineSettings> settings = line_settings(whole_name_text(line, working), line_number))
        presentation = std::move(settings->presentation);
    std::erase_if(profile.bits, [&](const BitLine& b) { return b.offset == offset && b.bit == address->bit; });
    profile.bits.push_back({row.area, offset, address->bit, tail_up_to_99(working, position_of(":", working) + 2),
                            std::move(presentation)});
    return true;
}

void read_word_line(Profile& profile, const Selection& selection, const std::string& line, int line_number) {
    const std::string working =
        text::begins_with(line, "* DB") ? "* D" + tail_up_to_99(line, position_of(".", line) + 3) : line;
    // Bits are read for one area alone: an overview group shows words.
    if (selection.collected_area &&
        std::string_view(working).starts_with(plc::row_of(*selection.collected_area).bit_prefix) &&
        read_bit_line(profile, selection, line, working, line_number))
        return;
    if (!passes_filter(selection, working)) return;

    const std::int64_t address =
        parsed(copy(working, 5, position_of(":", tail_up_to_99(working, 5)) - 1), line_number, "word address");
    const std::string name = tail_up_to_99(working, position_of(":", working) + 2);

    const std::int64_t first = selection.start_address;
    const std::int64_t last = first + 2 * static_cast<std::int64_t>(selection.word_count) - 1;
    if (address < first || address > last) return;
    const std::int64_t offset = address - first;
    if (offset >= max_name_offset) return;

    const std::optional<plc::Area> area = plc::area_of_prefix(copy(working, 1, 4));
    if (!area) return;
    if (*area == plc::Area::DataBlock && block_number(line, line_number) != selection.data_block) return;
    profile.names[static_cast<std::size_t>(*area)][static_cast<std::size_t>(offset)] = name;
    profile.word_lines[static_cast<std::size_t>(*area)].set(static_cast<std::size_t>(offset));

    // The settings come from the whole line: the name's cut does not cut them.
    store_settings(profile, *area, offset, whole_name_text(line, working), line_number);
}

// "02.00" gives 0x0200: characters 1-2 and 4-5 joined as four hex digits;
// any other text gives 0.
std::uint16_t tsap(const std::string& tsap_text) {
    const std::string digits = copy(tsap_text, 1, 2) + copy(tsap_text, 4, 2);
    // A "$" before them would leave three digits, which read 0.
    if (digits.size() != 4 || digits[0] == '$') return 0;
    int result = 0;
    for (char c : digits) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        // "0" and anything outside the list count 0.
        result = result * 16 + position_of(std::string(1, c), "123456789ABCDEF");
    }
    return static_cast<std::uint16_t>(result);
}

}  // namespace

std::vector<std::string> missing_keys(const Profile& profile) {
    std::vector<std::string> missing;
    if (profile.controller_address.empty()) missing.emplace_back(needed_keys[0]);
    if (profile.rack_text.empty()) missing.emplace_back(needed_keys[1]);
    if (profile.slot_text.empty()) missing.emplace_back(needed_keys[2]);
    return missing;
}

void read_numbers(Profile& profile) {
    const auto where = [](int line, const char* key) {
        return "profile line " + text::decimal_text(line) + ", " + key;
    };
    profile.rack = text::parse_integer(profile.rack_text, where(profile.rack_line, "SPS-Rack...:"));
    profile.slot = text::parse_integer(profile.slot_text, where(profile.slot_line, "SPS-Slot...:"));
    profile.local_tsap = tsap(profile.local_tsap_text);
    profile.remote_tsap = tsap(profile.remote_tsap_text);
}

Profile read_profile_text(std::string_view bytes, const Selection& selection) {
    Profile profile;
    read_profile_text(bytes, selection, profile);
    return profile;
}

void read_profile_text(std::string_view bytes, const Selection& selection, Profile& profile) {
    // The byte-order mark Windows editors write is no part of the first key.
    constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
    if (bytes.substr(0, utf8_bom.size()) == utf8_bom) bytes.remove_prefix(utf8_bom.size());
    int line_number = 0;
    text::for_each_line(bytes, [&](const std::string& line) {
        ++line_number;
        read_key(profile, line, line_number);
        read_word_line(profile, selection, line, line_number);
    });
    if (text::begins_with(profile.controller_type, "S7 - "))
        profile.controller_type = "S7-" + profile.controller_type.substr(5);
}

Profile read_profile(const std::string& path, const Selection& selection) {
    return read_profile_text(read_file(path), selection);
}

}  // namespace settings
