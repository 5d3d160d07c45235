// Whole runs against a controller that trickles its reply out, each piece just
// in time for Snap7's own 3 s: the run still ends by its 30 s limit, with the
// reason in its document and a closed trace (loopback 127.0.0.102).
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "e2e/programs.h"
#include "support/hostile_peer.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// Only a guard against a hang: the tarpit alone would hold a run for well
// over a minute.
constexpr double hang_seconds = 45;

TEST(RunDeadline, TarpitEndsAtTheRunTimeLimitWithTheReasonInEveryFlavour) {
    const std::string read_s7 = hostile::good_read_reply(std::string("\x01\x2C", 2)).substr(7);
    // One fragment of one byte every 2 s.
    const hostile::Reply tarpit{hostile::fragments(read_s7, 1), false, 8, std::chrono::milliseconds(2000)};
    ASSERT_GT((read_s7.size() - 1) * 2.0, hang_seconds);
    hostile::HostilePeer peer(
        "127.0.0.102", {{hostile::connection_confirm()}, {hostile::setup_reply()}, {hostile::clock_reply()}, tarpit});
    ASSERT_EQ(peer.error(), "");

    struct Run {
        const Program* program;
        std::unique_ptr<TempDir> dir;
        std::future<ProcessResult> result;
    };
    std::vector<Run> runs;
    for (const Program& program : all_programs) {
        Run run{&program, std::make_unique<TempDir>(), {}};
        run.dir->write("Plc1.txt", controller_profile("127.0.0.102", "* EW0: Flow\r\n"));
        std::shared_ptr<Process> process =
            start_in(*run.dir, program, {"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf"});
        run.result = std::async(std::launch::async, [process] { return process->wait(); });
        runs.push_back(std::move(run));
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(hang_seconds);
    for (Run& run : runs) run.result.wait_until(limit);
    peer.stop();

    const std::string reason = "Multiread Vars: SPS Run time limit of 30 s reached";
    for (Run& run : runs) {
        const ProcessResult r = run.result.get();
        const bool xml = std::string(run.program->name) == "xml";
        EXPECT_EQ(r.out,
                  xml ? "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>" + reason + "</Text>\r\n\r\n\r\n</Prtg>\r\n\r\n"
                      : "# Error: " + reason + "\r\n\r\n")
            << run.program->name;
        expect_readable_by_prtg(*run.program, r.out);
        EXPECT_EQ(r.exit_code, 0) << run.program->name;
        EXPECT_EQ(r.err, "") << run.program->name;
        EXPECT_LT(r.seconds, hang_seconds) << run.program->name;
        const Lines trace = trace_messages(run.dir->read("Profiler.Trc"));
        ASSERT_GE(trace.size(), 2u) << run.program->name;
        EXPECT_EQ(Lines(trace.end() - 2, trace.end()),
                  (Lines{"SPS Multiread Vars --> SPS Run time limit of 30 s reached", "SPS Ending Connection..."}))
            << run.program->name;
    }
}

}  // namespace
