#include "run/profile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "run/run_state.h"
#include "text/failure.h"
#include "text/lines.h"
#include "text/text.h"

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

void read_key(RunState& run, const std::string& line) {
    if (line.size() < key_length) return;
    std::string con_typ;
    if (key_value(line, "IP-Addr....: ", run.controller_address)) return;
    if (key_value(line, "SPS-Rack...: ", run.rack_text)) return;
    if (key_value(line, "SPS-Slot...: ", run.slot_text)) return;
    if (key_value(line, "SPS-Type...: ", run.controller_type)) return;
    if (key_value(line, "SPS-Local..: ", run.local_tsap_text)) return;
    if (key_value(line, "SPS-Remote.: ", run.remote_tsap_text)) return;
    if (key_value(line, "SPS-Profile: ", run.profile_label)) return;
    if (key_value(line, "Description: ", run.description)) return;
    if (key_value(line, "SPS-ConTyp.: ", con_typ))
        run.connection_type = static_cast<std::uint16_t>(position_of(copy(line, key_length + 1, 1), "POS"));
}

bool passes_filter(const RunState& run, const std::string& working) {
    if (copy(working, 1, 4) == copy(run.area_prefix, 1, 4)) return true;
    // Overview mode takes the word lines of inputs, outputs and merkers.
    return run.overview && working.size() >= 4 && working[3] == 'W' && position_of(copy(working, 3, 1), "E A M") > 0;
}

void read_word_line(RunState& run, const std::string& line) {
    const std::string working =
        text::begins_with(line, "* DB") ? "* D" + tail99(line, position_of(".", line) + 3) : line;
    if (!passes_filter(run, working)) return;

    const std::int64_t address = text::parse_integer(copy(working, 5, position_of(":", tail99(working, 5)) - 1));
    const std::string name = tail99(working, position_of(":", working) + 2);

    const std::int64_t first = run.start_address;
    const std::int64_t last = first + 2 * static_cast<std::int64_t>(run.word_count) - 1;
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
        const std::int32_t block = text::parse_integer(copy(line, 5, position_of(".", tail99(line, 5)) - 1));
        if (block != run.data_block) return;
        table = NameTable::DataBlock;
    } else {
        return;
    }
    run.names[static_cast<int>(table)][static_cast<std::size_t>(offset)] = name;
}

}  // namespace

void read_profile_text(RunState& run, std::string_view bytes) {
    text::for_each_line(bytes, [&](const std::string& line) {
        read_key(run, line);
        read_word_line(run, line);
    });
    if (text::begins_with(run.controller_type, "S7 - ")) run.controller_type = "S7-" + run.controller_type.substr(5);
}

void read_profile(RunState& run) { read_profile_text(run, read_file(run.profile_path)); }
