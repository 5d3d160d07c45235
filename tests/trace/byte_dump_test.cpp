// The dump of an area's bytes: its lines, their shapes and the traced file.
#include "trace/byte_dump.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "trace/trace_log.h"

namespace {

std::vector<std::uint8_t> counting_bytes(int count) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < count; ++i) bytes.push_back(static_cast<std::uint8_t>(i));
    return bytes;
}

// The dump lines as one text, each line followed by "\n".
std::string dump_text(std::span<const std::uint8_t> bytes) {
    std::string out;
    for (const std::string& line : trace::dump_lines(bytes)) out += line + "\n";
    return out;
}

const std::string line_0_to_f = "DMP 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F \n";

TEST(Dump, LineShapes) {
    struct Case {
        int count;
        std::string lines;
    } cases[] = {
        {0, ""},
        {1, "DMP 00  .. .. .. .. .. .. .. .. .. .. .. .. ..\n"},
        {13, "DMP 00 01 02 03 04 05 06 07 08 09 0A 0B 0C  ..\n"},
        {14, "DMP 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D \n"},
        {15, "DMP 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E \n"},
        {16, line_0_to_f},
        {17, line_0_to_f + "DMP 10  .. .. .. .. .. .. .. .. .. .. .. .. ..\n"},
        {32, line_0_to_f + "DMP 10 11 12 13 14 15 16 17 18 19 1A 1B 1C 1D 1E 1F \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        const auto bytes = counting_bytes(c.count);
        EXPECT_EQ(dump_text(bytes), c.lines);
    }
}

TEST(Dump, SixBytesExample) {
    const std::uint8_t bytes[] = {0x12, 0x34, 0x00, 0x7B, 0xFF, 0x9C};
    EXPECT_EQ(dump_text(bytes), "DMP 12 34 00 7B FF 9C  .. .. .. .. .. .. .. ..\n");
    EXPECT_EQ(trace::hex_text(bytes, 0, 6), "1234007BFF9C");
}

TEST(Dump, HexTextHoldsOnlyTheBytesThereAre) {
    const std::uint8_t first[] = {0xAB, 0xCD, 0xEF, 0x01};
    const std::uint8_t second[] = {0x0A};
    EXPECT_EQ(trace::hex_text(first, 0, 4), "ABCDEF01");
    EXPECT_EQ(trace::hex_text(first, 2, 4), "EF01");
    EXPECT_EQ(trace::hex_text(second, 0, 4), "0A");
    EXPECT_EQ(trace::hex_text(std::span(second, 0), 0, 4), "");
}

// The lines in the trace file, each with its "hh:mm:ss " stamp checked and cut off.
std::vector<std::string> traced_messages(const std::string& file) {
    std::vector<std::string> messages;
    std::size_t at = 0;
    while (at < file.size()) {
        const std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << file.substr(at);
            break;
        }
        const std::string line = file.substr(at, end - at);
        EXPECT_GE(line.size(), 9u);
        const std::string stamp = line.substr(0, 9);
        for (int i : {0, 1, 3, 4, 6, 7}) EXPECT_TRUE(stamp[i] >= '0' && stamp[i] <= '9') << line;
        EXPECT_EQ(stamp[2], ':') << line;
        EXPECT_EQ(stamp[5], ':') << line;
        EXPECT_EQ(stamp[8], ' ') << line;
        messages.push_back(line.substr(9));
        at = end + 2;
    }
    return messages;
}

TEST(Dump, TracedRunWritesTheDumpLines) {
    TempDir dir;
    trace::TraceLog log;
    ASSERT_TRUE(trace::open_trace_log(log, dir.file("Profiler.Trc")));
    const auto bytes = counting_bytes(17);
    trace::dump_bytes(log, bytes);
    trace::close_trace_log(log);
    EXPECT_EQ(traced_messages(dir.read("Profiler.Trc")),
              (std::vector<std::string>{"DMP 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F ",
                                        "DMP 10  .. .. .. .. .. .. .. .. .. .. .. .. .."}));
}

}  // namespace
