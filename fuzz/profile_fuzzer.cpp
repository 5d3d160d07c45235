// The profile reader over arbitrary file bytes. The first five input bytes
// choose the selection that the parameter line would have set; the rest is
// the file:
//   byte 0: the collected area (low three bits, modulo 6: inputs, outputs,
//           merkers, data block, none, none), an overview group (bit 7),
//           which collects no area of its own
//   byte 1: start address: 0..3 pick INT32_MIN, INT32_MAX, INT32_MIN + 1 and
//           INT32_MAX - 1; any other value takes byte 2 as a signed number
//   byte 3: word count: 0x80 and 0x7F pick INT32_MIN and INT32_MAX, any other
//           value is a signed number (also above the cap of 32, so that the
//           offset limit of 127 is reached)
//   byte 4: data block, a signed number
// Properties: every setting has at most 99 characters; lines hold no LF, CR
// or Ctrl-Z; the connection type is 0 to 3; only name-table offsets within
// 0..2N-1 and below 127 are filled, and only in the table of the collected
// area, or in an overview group those of inputs, outputs and merkers; bit
// lines are kept only for the collected area (none in an overview group),
// one per bit 0 to 7 of a byte within the same window, their names as
// names are. The line splitter is checked on its own too.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "profile/profile.h"
#include "text/failure.h"
#include "text/lines.h"

namespace {

using namespace profile;

constexpr std::size_t header_size = 5;

bool clean_line(std::string_view s) {
    return s.find('\n') == std::string_view::npos && s.find('\r') == std::string_view::npos &&
           s.find('\x1a') == std::string_view::npos;
}

bool good_setting(const std::string& s) { return s.size() <= 99 && clean_line(s); }

std::int32_t start_address(std::uint8_t selector, std::uint8_t raw) {
    switch (selector) {
        case 0: return std::numeric_limits<std::int32_t>::min();
        case 1: return std::numeric_limits<std::int32_t>::max();
        case 2: return std::numeric_limits<std::int32_t>::min() + 1;
        case 3: return std::numeric_limits<std::int32_t>::max() - 1;
        default: return static_cast<std::int8_t>(raw);
    }
}

std::int32_t word_count(std::uint8_t raw) {
    if (raw == 0x80) return std::numeric_limits<std::int32_t>::min();
    if (raw == 0x7F) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int8_t>(raw);
}

// Lines never hold a line end or Ctrl-Z; a text without CR and Ctrl-Z splits
// exactly at its LFs.
void check_lines(std::string_view file) {
    std::vector<std::string> lines;
    text::for_each_line(file, [&](const std::string& line) { lines.push_back(line); });
    std::string joined;
    for (const auto& line : lines) {
        FUZZ_CHECK(clean_line(line));
        joined += line;
        joined += '\n';
    }
    if (file.find('\r') != std::string_view::npos || file.find('\x1a') != std::string_view::npos) return;
    std::string expected(file);
    if (!expected.empty() && expected.back() != '\n') expected += '\n';
    FUZZ_CHECK(joined == expected);
}

bool table_selected(const selection::Selection& run, plc::Area area) {
    if (run.collects_group) return area != plc::Area::DataBlock;
    return run.named_area == area;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < header_size) return 0;
    const std::string_view file(reinterpret_cast<const char*>(data) + header_size, size - header_size);
    check_lines(file);

    selection::Selection selection;
    selection.collects_group = (data[0] & 0x80) != 0;
    if (const int area = (data[0] & 7) % 6; area < static_cast<int>(plc::areas.size()) && !selection.collects_group)
        selection.named_area = plc::areas[static_cast<std::size_t>(area)].area;
    selection.start_address = start_address(data[1], data[2]);
    selection.word_count = word_count(data[3]);
    selection.data_block = static_cast<std::int8_t>(data[4]);

    Profile run;
    try {
        run = read_profile_text(file, selection);
    } catch (const ParseFailure&) {
        return 0;
    }

    for (const std::string* setting :
         {&run.controller_address, &run.rack_text, &run.slot_text, &run.controller_type, &run.local_tsap_text,
          &run.remote_tsap_text, &run.profile_label, &run.description})
        FUZZ_CHECK(good_setting(*setting));
    FUZZ_CHECK(run.connection_type <= 3);
    FUZZ_CHECK(run.controller_type.rfind("S7 - ", 0) != 0);

    const std::int64_t window = 2 * static_cast<std::int64_t>(selection.word_count);
    for (std::size_t i = 0; i < run.lines.size(); ++i) {
        const ProfileLine& line = run.lines[i];
        FUZZ_CHECK(line.offset >= 0 && line.offset < window && line.offset < 127);
        FUZZ_CHECK(good_setting(line.text));
        FUZZ_CHECK(line.name == line.text.substr(0, line.text.find(';')));
        if (line.bit < 0) {
            FUZZ_CHECK(table_selected(selection, line.area));
        } else {
            FUZZ_CHECK(!selection.collects_group && selection.named_area == line.area);
            FUZZ_CHECK(line.bit <= 7);
        }
        // One record per word or bit.
        for (std::size_t k = 0; k < i; ++k)
            FUZZ_CHECK(run.lines[k].area != line.area || run.lines[k].offset != line.offset ||
                       run.lines[k].bit != line.bit);
    }
    return 0;
}
