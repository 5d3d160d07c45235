#include "trace/byte_dump.h"

#include "text/text.h"

namespace trace {

namespace {

constexpr int bytes_per_dump_line = 16;
constexpr std::size_t dump_line_width = 40;

// Calls emit with the text of each dump line.
template <typename Emit>
void for_each_dump_line(std::span<const std::uint8_t> bytes, Emit emit) {
    std::string line;
    int in_line = 0;
    for (const std::uint8_t byte : bytes) {
        line += text::hex_pair(byte);
        line += ' ';
        if (++in_line == bytes_per_dump_line) {
            emit(line);
            line.clear();
            in_line = 0;
        }
    }
    if (line.empty()) return;
    while (line.size() < dump_line_width) line += " ..";
    emit(line);
}

}  // namespace

void dump_bytes(TraceLog& log, std::span<const std::uint8_t> bytes) {
    if (log.on) for_each_dump_line(bytes, [&](const std::string& line) { add_line(log, "DMP " + line); });
}

std::string dump_line_text(std::span<const std::uint8_t> bytes) {
    std::string out;
    for_each_dump_line(bytes, [&](const std::string& line) { out += "DMP " + line + "\n"; });
    return out;
}

std::string hex_text(std::span<const std::uint8_t> bytes, std::int64_t offset, std::int64_t count) {
    std::string out;
    for (std::int64_t i = offset; i < offset + count && i < static_cast<std::int64_t>(bytes.size()); ++i)
        if (i >= 0) out += text::hex_pair(bytes[static_cast<std::size_t>(i)]);
    return out;
}

}  // namespace trace
