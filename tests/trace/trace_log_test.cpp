// The trace log: line format, and the file one traced run holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "trace/trace_log.h"

namespace {

using namespace trace;

TEST(TraceLine, Format) {
    struct Case {
        platform::TimeOfDay time;
        std::string message, expected;
    } cases[] = {
        {{9, 4, 7}, "SPS Starting Connection...", "09:04:07 SPS Starting Connection...\r\n"},
        {{21, 30, 0}, "SPS Ending Connection...", "21:30:00 SPS Ending Connection...\r\n"},
        {{0, 0, 0}, "  QEL padded  ", "00:00:00   QEL padded  \r\n"},
        {{23, 59, 59}, "", "23:59:59 \r\n"},
        {{7, 4, 9}, "DMP 12 34 " + std::string(200, '.'), "07:04:09 DMP 12 34 " + std::string(200, '.') + "\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(trace::timed_line(c.time, c.message), c.expected);
    }
}

// The file's lines with each "hh:mm:ss " stamp checked and replaced by
// "hh:mm:ss ", so that the rest can be compared exactly.
std::string masked(const std::string& file) {
    std::string out;
    std::size_t at = 0;
    while (at < file.size()) {
        std::size_t end = file.find("\r\n", at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "line without CR LF: " << file.substr(at);
            return out + file.substr(at);
        }
        end += 2;
        const std::string line = file.substr(at, end - at);
        bool stamped = line.size() >= 11 && line[2] == ':' && line[5] == ':' && line[8] == ' ';
        for (int i : {0, 1, 3, 4, 6, 7}) stamped = stamped && line[i] >= '0' && line[i] <= '9';
        EXPECT_TRUE(stamped) << line;
        out += stamped ? "hh:mm:ss" + line.substr(8) : line;
        at = end;
    }
    return out;
}

TEST(TraceLog, TracedRunReachesTheFileOnClose) {
    TempDir dir;
    dir.write("Profiler.Trc", "09:00:00 an earlier run\r\n09:00:01 its second line\r\n");
    trace::TraceLog run;
    ASSERT_TRUE(trace::open_trace_log(run, dir.file("Profiler.Trc")));
    EXPECT_TRUE(run.on);
    EXPECT_EQ(dir.read("Profiler.Trc"), "");
    trace::add_line(run, "QEL Brimtoquel Ver 3.3 / 18.01.24");
    trace::add_line(run, " SPS with blanks ");
    trace::add_line(run, "SPS Ending Connection...");
    trace::close_trace_log(run);
    EXPECT_EQ(masked(dir.read("Profiler.Trc")),
              "hh:mm:ss QEL Brimtoquel Ver 3.3 / 18.01.24\r\n"
              "hh:mm:ss  SPS with blanks \r\n"
              "hh:mm:ss SPS Ending Connection...\r\n");
}

TEST(TraceLog, LongRunKeepsEveryLineInOrder) {
    TempDir dir;
    trace::TraceLog run;
    ASSERT_TRUE(trace::open_trace_log(run, dir.file("Profiler.Trc")));
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        const std::string message = "DMP line " + std::to_string(i) + " " + std::string(20, '.');
        trace::add_line(run, message);
        expected += "hh:mm:ss " + message + "\r\n";
    }
    trace::close_trace_log(run);
    EXPECT_EQ(masked(dir.read("Profiler.Trc")), expected);
}

TEST(TraceLog, LongRunReachesTheFileBeforeItEnds) {
    // A reader of a long run's trace sees its lines while the run goes on;
    // they are not all held back until the close.
    TempDir dir;
    trace::TraceLog run;
    ASSERT_TRUE(trace::open_trace_log(run, dir.file("Profiler.Trc")));
    const std::string message = "DMP " + std::string(90, '.');
    const std::size_t line_size = trace::timed_line({}, message).size();
    std::size_t traced = 0;
    while (traced < 16 * 1024) {
        trace::add_line(run, message);
        traced += line_size;
    }
    EXPECT_EQ(dir.read("Profiler.Trc").size(), traced);
    trace::add_line(run, message);
    EXPECT_EQ(dir.read("Profiler.Trc").size(), traced);
    trace::close_trace_log(run);
    EXPECT_EQ(dir.read("Profiler.Trc").size(), traced + line_size);
}

TEST(TraceLog, NothingIsTracedWhileTheLogIsOff) {
    TempDir dir;
    trace::TraceLog run;
    trace::add_line(run, "SPS Starting Connection...");
    EXPECT_FALSE(run.on);
    EXPECT_EQ(run.buffer, "");
    trace::close_trace_log(run);
    EXPECT_FALSE(dir.exists("Profiler.Trc"));
}

TEST(TraceLog, NothingIsTracedAfterTheClose) {
    TempDir dir;
    trace::TraceLog run;
    ASSERT_TRUE(trace::open_trace_log(run, dir.file("Profiler.Trc")));
    trace::add_line(run, "SPS Ending Connection...");
    trace::close_trace_log(run);
    EXPECT_TRUE(run.on);
    trace::add_line(run, "SPS too late");
    close_trace_log(run);
    EXPECT_EQ(masked(dir.read("Profiler.Trc")), "hh:mm:ss SPS Ending Connection...\r\n");
}

TEST(TraceLog, SecondOpenWhileTheFirstHoldsTheFileFails) {
    TempDir dir;
    const std::string path = dir.file("Profiler.Trc");
    trace::TraceLog first;
    ASSERT_TRUE(trace::open_trace_log(first, path));
    trace::add_line(first, "QEL first");
    trace::flush_trace_log(first);

    TraceLog second;
    EXPECT_FALSE(trace::open_trace_log(second, path));
    EXPECT_FALSE(second.on);
    trace::add_line(second, "QEL second");
    EXPECT_EQ(masked(dir.read("Profiler.Trc")), "hh:mm:ss QEL first\r\n");

    trace::add_line(first, "SPS Ending Connection...");
    trace::close_trace_log(first);
    EXPECT_EQ(masked(dir.read("Profiler.Trc")), "hh:mm:ss QEL first\r\nhh:mm:ss SPS Ending Connection...\r\n");

    // Once the first run has let go, the next one replaces the file.
    TraceLog third;
    ASSERT_TRUE(trace::open_trace_log(third, path));
    trace::add_line(third, "QEL third");
    close_trace_log(third);
    EXPECT_EQ(masked(dir.read("Profiler.Trc")), "hh:mm:ss QEL third\r\n");
}

TEST(TraceLog, OpenFailsWhereNoFileCanBeCreated) {
    TempDir dir;
    trace::TraceLog run;
    EXPECT_FALSE(trace::open_trace_log(run, dir.file("no-such-directory/Profiler.Trc")));
    EXPECT_FALSE(run.on);
}

}  // namespace
