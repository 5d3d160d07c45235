#include "profile/profile_lines.h"

#include <algorithm>

#include "profile/channel_settings.h"
#include "text/failure.h"
#include "text/text.h"

namespace profile {

using text::copy_at_position;
using text::position_of;
using text::tail_up_to_99;

namespace {

std::string_view fault_text(SettingFault fault) {
    switch (fault) {
        case SettingFault::NumberDoesNotParse: return "a number that does not parse";
        case SettingFault::ScaleRangeEmpty: return "scale with RAW_LOW equal to RAW_HIGH";
        case SettingFault::DecimalsOutsideRange: return "decimals outside 0 to 6";
        case SettingFault::UnknownKey: return "unknown key";
        case SettingFault::LookupWithoutName: return "lookup without a name";
        case SettingFault::TagNotAName: return "a tag of other characters than letters, digits, _ and -";
    }
    return "";
}

std::string_view fault_text(BitFault fault) {
    switch (fault) {
        case BitFault::None: break;
        case BitFault::ByteDoesNotParse: return "a byte address that does not parse";
        case BitFault::BitDoesNotParse: return "a bit number that does not parse";
        case BitFault::BitOutsideRange: return "bit outside 0 to 7";
    }
    return "";
}

// The integer parse of text; a failure names the line and the part. The
// message is made only then: most lines parse.
std::int32_t parsed(std::string_view text, int line_number, std::string_view part) {
    std::int32_t value = 0;
    if (!text::try_parse_integer(text, value)) throw ParseFailure(std::string(text), where(line_number, part));
    return value;
}

// The address as the line writes it, for messages: from its third character
// up to its first ":" ("DB10.DBX2.8"), the rest of the line without one; at
// most 99 characters.
std::string written_address(std::string_view line) {
    const int colon = position_of(":", line);
    return colon > 0 ? copy_at_position(line, 3, std::min(colon - 3, 99)) : tail_up_to_99(line, 3);
}

values::Presentation presentation_of(const ChannelSettings& settings) {
    values::Presentation p;
    if (const auto& s = settings.scale)
        p.scale = values::LinearScale{s->raw_low.value, s->raw_high.value, s->low.value, s->high.value};
    if (settings.decimals) p.decimals = static_cast<int>(settings.decimals->value);
    const auto value_of = [](const std::optional<SettingNumber>& n) -> std::optional<double> {
        return n ? std::optional<double>(n->value) : std::nullopt;
    };
    p.limits = {{value_of(settings.warn_below), value_of(settings.warn_above)},
                {value_of(settings.error_below), value_of(settings.error_above)}};
    if (settings.lookup) p.lookup = *settings.lookup;
    return p;
}

// What a line's whole name text sets: what its settings make of the value,
// its tags, and the text as far as it names the type.
struct LineSettings {
    values::Presentation presentation;
    std::vector<std::string> tags;
    std::string_view typed_text;
};

// The settings of a line's whole name text; nothing when it has none. Throws
// ParseFailure, naming the line and the part, on a bad one.
std::optional<LineSettings> line_settings(std::string_view whole_text, int line_number) {
    if (!is_setting(whole_text)) return std::nullopt;
    SettingsRead read = read_settings(whole_text);
    if (read.error)
        throw ParseFailure::described("not a setting", read.error->part,
                                      where(line_number, fault_text(read.error->fault)));
    values::Presentation presentation = presentation_of(read.settings);
    if (!presentation.any() && read.settings.tags.empty()) return std::nullopt;
    return LineSettings{
        std::move(presentation), {read.settings.tags.begin(), read.settings.tags.end()}, read.typed_text};
}

void take_settings(ProfileLine& line, LineSettings&& settings) {
    if (settings.presentation.any()) line.presentation = std::move(settings.presentation);
    line.tags = std::move(settings.tags);
}

// The part after the last ";" of a data-block word line that is no setting,
// blanks after it aside: one pass from the end over the settings.
values::ValueType data_block_type(std::string_view name_text) {
    std::size_t end = name_text.size();
    while (end > 0 && name_text[end - 1] == ' ') --end;
    bool setting = false;
    for (std::size_t i = end; i-- > 0;) {
        const char c = name_text[i];
        // '<', '=', '>' and ';' are four codes apart from each other at most.
        if (static_cast<unsigned char>(c - ';') > '>' - ';') continue;
        if (c != ';') {
            setting = true;
            continue;
        }
        if (!setting) {
            const std::string_view part = name_text.substr(i + 1, end - i - 1);
            for (const values::ValueTypeRow& row : values::value_types)
                if (!row.word_lines_only && part == row.name) return row.type;
            return values::ValueType::Int;
        }
        end = i;
        setting = false;
    }
    return values::ValueType::Int;
}

// The name and the unit of a name text: "Name;unit;..." gives both, "Name"
// the name alone. A unit is at most 99 characters, as a name text is.
void split_name_and_unit(std::string_view name_text, ProfileLine& line) {
    const std::size_t semicolon = name_text.find(';');
    line.name = std::string(name_text.substr(0, semicolon));
    if (semicolon == std::string_view::npos) return;
    const std::string_view rest = name_text.substr(semicolon + 1, 99);
    line.unit = std::string(rest.substr(0, rest.find(';')));
}

}  // namespace

std::string where(int line_number, std::string_view part) {
    return "profile line " + text::decimal_text(line_number) + ", " + std::string(part);
}

std::string working_form(const std::string& line) {
    return line.starts_with("* DB") ? "* D" + tail_up_to_99(line, position_of(".", line) + 3) : line;
}

std::string name_text(std::string_view working) { return tail_up_to_99(working, position_of(":", working) + 2); }

std::string_view whole_name_text(const std::string& line, const std::string& working) {
    std::size_t from = static_cast<std::size_t>(position_of(":", working)) + 1;
    if (line.starts_with("* DB")) from = from - 3 + static_cast<std::size_t>(position_of(".", line)) + 2;
    return from < line.size() ? std::string_view(line).substr(from) : "";
}

std::int64_t word_address(const std::string& working, int line_number) {
    return parsed(copy_at_position(working, 5, position_of(":", tail_up_to_99(working, 5)) - 1), line_number,
                  "word address");
}

std::int32_t block_number(const std::string& line, int line_number) {
    return parsed(copy_at_position(line, 5, position_of(".", tail_up_to_99(line, 5)) - 1), line_number,
                  "data-block number");
}

values::ValueType named_type(std::string_view name_text, bool data_block) {
    if (data_block) return data_block_type(name_text);
    // ";Int", ";Bcd", ... each followed by a blank, the end, or ";" and a
    // setting; the later row wins.
    const values::ValueTypeRow* chosen = &values::value_types.front();
    values::for_each_type_part(name_text, ';', [&](const values::ValueTypeRow& row, char following, std::size_t after) {
        if (&row <= chosen) return;
        if (following == ' ' ||
            (following == ';' && is_setting(name_text.substr(after + 1, name_text.find(';', after + 1) - after - 1))))
            chosen = &row;
    });
    return chosen->type;
}

ProfileLine word_line(plc::Area area, std::int64_t offset, std::string_view name_text, std::string_view whole_text,
                      int line_number) {
    std::optional<LineSettings> settings = line_settings(whole_text, line_number);
    ProfileLine line;
    line.area = area;
    line.offset = offset;
    line.text = std::string(name_text);
    split_name_and_unit(name_text, line);
    // A line with settings gives its type from its whole text.
    line.type = named_type(settings ? settings->typed_text : name_text, area == plc::Area::DataBlock);
    if (settings) take_settings(line, std::move(*settings));
    return line;
}

ProfileLine bit_line(plc::Area area, std::int64_t offset, int bit, std::string_view name_text,
                     std::string_view whole_text, int line_number) {
    std::optional<LineSettings> settings = line_settings(whole_text, line_number);
    ProfileLine line;
    line.area = area;
    line.offset = offset;
    line.bit = bit;
    line.text = std::string(name_text);
    split_name_and_unit(name_text, line);
    if (settings) take_settings(line, std::move(*settings));
    return line;
}

std::optional<BitAddress> bit_address(std::string_view working, std::string_view prefix) {
    if (!working.starts_with(prefix)) return std::nullopt;
    const std::string_view rest = working.substr(prefix.size());
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') ++digits;
    if (digits == 0 || digits == rest.size() || rest[digits] != '.') return std::nullopt;

    BitAddress address;
    std::int32_t byte = 0;
    if (!text::try_parse_integer(rest.substr(0, digits), byte)) {
        address.fault = BitFault::ByteDoesNotParse;
        return address;
    }
    address.byte = byte;
    // As a word line's address, the bit runs to the first ":"; a line without
    // one has no bit number.
    const std::size_t colon = rest.find(':', digits);
    const std::string_view bit_text =
        colon == std::string_view::npos ? std::string_view() : rest.substr(digits + 1, colon - digits - 1);
    std::int32_t bit = 0;
    if (!text::try_parse_integer(bit_text, bit)) {
        address.fault = BitFault::BitDoesNotParse;
    } else if (bit < 0 || bit > 7) {
        address.fault = BitFault::BitOutsideRange;
    } else {
        address.bit = bit;
    }
    return address;
}

void check_bit_address(const BitAddress& address, std::string_view line, int line_number) {
    if (address.fault != BitFault::None)
        throw ParseFailure::described("not a bit address", written_address(line),
                                      where(line_number, fault_text(address.fault)));
}

}  // namespace profile
