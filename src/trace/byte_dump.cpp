/*
 * Shows bytes as hexadecimal in the trace. dump_lines groups them sixteen to a "DMP " line,
 * dump_bytes traces those lines only when the trace is on, and hex_text gives one value's bytes
 * without separators.
 */
#include "trace/byte_dump.h"

#include "text/text.h"

namespace trace {

namespace {

constexpr std::string_view dump_mark = "DMP ";
constexpr int bytes_per_dump_line = 16;
// A last line of fewer bytes is filled up with " .." to this many characters
// after the mark.
constexpr std::size_t dump_line_width = 40;

}  // namespace

std::vector<std::string> dump_lines(std::span<const std::uint8_t> bytes) {
    std::vector<std::string> lines;
    std::string line(dump_mark);
    int in_line = 0;
    for (const std::uint8_t byte : bytes) {
        line += text::hex_pair(byte);
        line += ' ';
        if (++in_line == bytes_per_dump_line) {
            lines.push_back(line);
            line = dump_mark;
            in_line = 0;
        }
    }
    // No bytes, or a multiple of 16, leaves no partial line to pad.
    if (in_line == 0) return lines;
    while (line.size() < dump_mark.size() + dump_line_width) line += " ..";
    // The fill-up stops at the first length of 40 or more: 5 bytes take 15 characters, and nine "
    // .." make 42.
    lines.push_back(std::move(line));
    return lines;
}

void dump_bytes(TraceLog& log, std::span<const std::uint8_t> bytes) {
    if (!log.on) return;
    for (const std::string& line : dump_lines(bytes)) add_line(log, line);
}

std::string hex_text(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count) {
    std::string out;
    // Positions below 0 are skipped and positions past the end stop the loop: offset -2, count 4
    // over 10 bytes gives bytes 0 and 1.
    for (std::int64_t i = offset; i < offset + count && i < static_cast<std::int64_t>(bytes.size()); ++i)
        if (i >= 0) out += text::hex_pair(bytes[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace trace
