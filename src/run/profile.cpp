#include "run/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "text/failure.h"
#include "text/lines.h"
#include "text/text.h"

namespace run {

using text::copy;
using text::position_of;
using text::tail99;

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
    value = tail99(line, key_length + 1);
    return true;
}

void read_key(Profile& profile, const std::string& line, int line_number) {
    if (line.size() < key_length) return;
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

bool passes_filter(const Selection& selection, const std::string& working) {
    if (copy(working, 1, 4) == copy(selection.area_prefix, 1, 4)) return true;
    // Overview mode takes the word lines of inputs, outputs and merkers.
    return selection.overview && working.size() >= 4 && working[3] == 'W' &&
           position_of(copy(working, 3, 1), "E A M") > 0;
}

void read_word_line(Profile& profile, const Selection& selection, const std::string& line, int line_number) {
    const std::string working =
        text::begins_with(line, "* DB") ? "* D" + tail99(line, position_of(".", line) + 3) : line;
    if (!passes_filter(selection, working)) return;

    const std::int64_t address =
        text::parse_integer(copy(working, 5, position_of(":", tail99(working, 5)) - 1),
                            "profile line " + text::decimal_text(line_number) + ", word address");
    const std::string name = tail99(working, position_of(":", working) + 2);

    const std::int64_t first = selection.start_address;
    const std::int64_t last = first + 2 * static_cast<std::int64_t>(selection.word_count) - 1;
    if (address < first || address > last) return;
    const std::int64_t offset = address - first;
    if (offset >= max_name_offset) return;

    const std::string area = copy(working, 1, 4);
    NameTable table;
    if (area == "* EW") {
        table = NameTable::Input;
    } else if (area == "* AW") {
        table = NameTable::Output;
    } else if (area == "* MW") {
        table = NameTable::Merker;
    } else if (area == "* DW") {
        const std::int32_t block =
            text::parse_integer(copy(line, 5, position_of(".", tail99(line, 5)) - 1),
                                "profile line " + text::decimal_text(line_number) + ", data-block number");
        if (block != selection.data_block) return;
        table = NameTable::DataBlock;
    } else {
        return;
    }
    profile.names[static_cast<std::size_t>(table)][static_cast<std::size_t>(offset)] = name;
}

}  // namespace

std::vector<std::string> missing_keys(const Profile& profile) {
    std::vector<std::string> missing;
    if (profile.controller_address.empty()) missing.emplace_back("IP-Addr....: ");
    if (profile.rack_text.empty()) missing.emplace_back("SPS-Rack...: ");
    if (profile.slot_text.empty()) missing.emplace_back("SPS-Slot...: ");
    return missing;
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

}  // namespace run
