#include "profile/profile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "text/failure.h"
#include "text/lines.h"
#include "text/text.h"

namespace profile {

using selection::Selection;

using text::copy_at_position;
using text::position_of;
using text::tail_up_to_99;

namespace {

constexpr int key_length = 13;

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

struct KeyRow {
    std::string_view key;          // as the profile writes it, with the blank after the colon
    std::string Profile::*text;    // what it sets
    int Profile::*line = nullptr;  // where it was set, for messages
    bool needed = false;           // a run cannot go without it
};

constexpr std::string_view rack_key = "SPS-Rack...: ";
constexpr std::string_view slot_key = "SPS-Slot...: ";

// A key as a message names it: without the blank after its colon.
constexpr std::string_view key_name(std::string_view key) { return key.substr(0, key.size() - 1); }

// Every key whose value is kept as the profile writes it.
constexpr KeyRow keys[] = {
    {"IP-Addr....: ", &Profile::controller_address, nullptr, true},
    {rack_key, &Profile::rack_text, &Profile::rack_line, true},
    {slot_key, &Profile::slot_text, &Profile::slot_line, true},
    {"SPS-Type...: ", &Profile::controller_type},
    {"SPS-Local..: ", &Profile::local_tsap_text},
    {"SPS-Remote.: ", &Profile::remote_tsap_text},
    {"SPS-Profile: ", &Profile::profile_label},
    {"Description: ", &Profile::description},
};
// Its first character names the connection type: P(G), O(P) or S(7 Basic).
constexpr std::string_view connection_type_key = "SPS-ConTyp.: ";

void read_key(Profile& profile, const std::string& line, int line_number) {
    if (line.size() < key_length) return;
    for (const KeyRow& row : keys) {
        if (row.needed && line.compare(0, key_length - 1, row.key.substr(0, key_length - 1)) == 0 &&
            line[key_length - 1] != ' ') {
            profile.keys_without_blank.emplace_back(row.key);
            return;
        }
    }
    for (const KeyRow& row : keys) {
        if (!key_value(line, row.key, profile.*row.text)) continue;
        if (row.line) profile.*row.line = line_number;
        return;
    }
    std::string con_typ;
    if (key_value(line, connection_type_key, con_typ))
        profile.connection_type =
            static_cast<std::uint16_t>(position_of(copy_at_position(line, key_length + 1, 1), "POS"));
}

// Without an area keyword the filter compares with "* xx", in an overview
// group with "* xB": lines beginning so pass it, have their address read and
// are stored nowhere.
std::string_view filter_prefix(const Selection& selection) {
    if (selection.collects_group) return "* xB";
    return selection.named_area ? plc::row_of(*selection.named_area).profile_prefix : "* xx";
}

bool passes_filter(const Selection& selection, const std::string& working) {
    if (copy_at_position(working, 1, 4) == filter_prefix(selection)) return true;
    // Overview mode takes the word lines of inputs, outputs and merkers.
    return selection.collects_group && working.size() >= 4 && working[3] == 'W' &&
           position_of(copy_at_position(working, 3, 1), "E A M") > 0;
}

// A later line for the same word or bit replaces the record of an earlier one.
void store(Profile& profile, ProfileLine line) {
    for (ProfileLine& stored : profile.lines) {
        if (stored.area == line.area && stored.offset == line.offset && stored.bit == line.bit) {
            stored = std::move(line);
            return;
        }
    }
    profile.lines.push_back(std::move(line));
}

// The offset of an address in the selection's window; none outside it or
// past the offsets a line is taken at.
std::optional<std::int64_t> window_offset(const Selection& selection, std::int64_t address) {
    const std::int64_t first = selection.start_address;
    const std::int64_t last = first + 2 * static_cast<std::int64_t>(selection.word_count) - 1;
    if (address < first || address > last || address - first >= line_offset_limit) return std::nullopt;
    return address - first;
}

// A bit line of the named area, read as a word line of its area is: its
// address read (a bad one ends the run), then passed over outside the window
// or another data block, else stored with its settings. False for any other
// line.
bool read_bit_line(Profile& profile, const Selection& selection, const std::string& line, const std::string& working,
                   int line_number) {
    const plc::AreaRow& row = plc::row_of(*selection.named_area);
    const std::optional<BitAddress> address = bit_address(working, row.bit_prefix);
    if (!address) return false;
    check_bit_address(*address, line, line_number);
    const std::optional<std::int64_t> offset = window_offset(selection, address->byte);
    if (!offset) return true;
    if (row.area == plc::Area::DataBlock && block_number(line, line_number) != selection.data_block) return true;
    store(profile,
          bit_line(row.area, *offset, address->bit, name_text(working), whole_name_text(line, working), line_number));
    return true;
}

// "Lines": the record joins the profile's lines when it has the tag asked for.
void take_line(Profile& profile, const Selection& selection, ProfileLine record) {
    bool tagged = selection.tag.empty();
    for (const std::string& tag : record.tags) {
        if (std::find(profile.tags.begin(), profile.tags.end(), tag) == profile.tags.end()) profile.tags.push_back(tag);
        tagged = tagged || tag == selection.tag;
    }
    if (tagged) profile.lines.push_back(std::move(record));
}

// "Lines": a word or bit line of any area, each its own record at its byte
// address; a bad address or setting ends the run as in an area selection.
void read_any_address_line(Profile& profile, const Selection& selection, const std::string& line, int line_number) {
    if (!line.starts_with("* ")) return;
    const std::string working = working_form(line);
    for (const plc::AreaRow& row : plc::areas) {
        const bool data_block = row.area == plc::Area::DataBlock;
        if (const std::optional<BitAddress> address = bit_address(working, row.bit_prefix)) {
            check_bit_address(*address, line, line_number);
            const std::int32_t block = data_block ? block_number(line, line_number) : 0;
            ProfileLine record = bit_line(row.area, address->byte, address->bit, name_text(working),
                                          whole_name_text(line, working), line_number);
            record.block = block;
            take_line(profile, selection, std::move(record));
            return;
        }
        if (!working.starts_with(row.profile_prefix)) continue;
        const std::int64_t address = word_address(working, line_number);
        const std::int32_t block = data_block ? block_number(line, line_number) : 0;
        ProfileLine record =
            word_line(row.area, address, name_text(working), whole_name_text(line, working), line_number);
        record.block = block;
        take_line(profile, selection, std::move(record));
        return;
    }
}

void read_address_line(Profile& profile, const Selection& selection, const std::string& line, int line_number) {
    if (selection.reads_lines) {
        read_any_address_line(profile, selection, line, line_number);
        return;
    }
    const std::string working = working_form(line);
    // Bits are read for one area alone: an overview group shows words.
    if (selection.named_area && std::string_view(working).starts_with(plc::row_of(*selection.named_area).bit_prefix) &&
        read_bit_line(profile, selection, line, working, line_number))
        return;
    if (!passes_filter(selection, working)) return;

    const std::int64_t address = word_address(working, line_number);
    const std::optional<std::int64_t> offset = window_offset(selection, address);
    if (!offset) return;
    const std::optional<plc::Area> area = plc::area_of_prefix(copy_at_position(working, 1, 4));
    if (!area) return;
    if (*area == plc::Area::DataBlock && block_number(line, line_number) != selection.data_block) return;
    // The settings come from the whole line: the name's cut does not cut them.
    store(profile, word_line(*area, *offset, name_text(working), whole_name_text(line, working), line_number));
}

// "02.00" gives 0x0200: characters 1-2 and 4-5 joined as four hex digits;
// any other text gives 0.
std::uint16_t tsap(const std::string& tsap_text) {
    const std::string digits = copy_at_position(tsap_text, 1, 2) + copy_at_position(tsap_text, 4, 2);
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
    for (const KeyRow& row : keys)
        if (row.needed && (profile.*row.text).empty()) missing.emplace_back(row.key);
    return missing;
}

void read_numbers(Profile& profile) {
    profile.rack = text::parse_integer(profile.rack_text, where(profile.rack_line, key_name(rack_key)));
    profile.slot = text::parse_integer(profile.slot_text, where(profile.slot_line, key_name(slot_key)));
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
        read_address_line(profile, selection, line, line_number);
    });
    if (profile.controller_type.starts_with("S7 - "))
        profile.controller_type = "S7-" + profile.controller_type.substr(5);
}

Profile read_profile(const std::string& path, const Selection& selection) {
    return read_profile_text(read_file(path), selection);
}

}  // namespace profile
