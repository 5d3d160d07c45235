// Whole sensor runs against peers that break the protocol on purpose
// (loopback 127.0.0.50-69): every run must end with the error in its
// document, exit code 0, nothing on standard error, and within Snap7's own
// time-outs.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <regex>

#include "e2e/programs.h"
#include "support/hostile_peer.h"
#include "support/trace_capture.h"

namespace {

using hostile::Reply;
using hostile::Script;
using Lines = std::vector<std::string>;

// The longest a run may take while Snap7 keeps to its time-outs: two
// connection attempts of up to 0.75 s (TCP connect) and 3 s for each of two
// replies, with the 2 s pause between them, come to 15.5 s; a run that
// connects waits at most 3 s more for each of the clock and the read.
// Beyond this the run hangs.
constexpr double hang_seconds = 20;

const std::string input_bytes{"\x01\x2C\x01\x23\xFF\xFE", 6};

std::string cut(const std::string& frame, std::size_t size) { return frame.substr(0, size); }

Script connected_then(Reply read_reply, Reply clock = {hostile::clock_reply()}) {
    return {{hostile::connection_confirm()}, {hostile::setup_reply()}, clock, read_reply};
}

struct Case {
    const char* what;
    const char* address;
    Script script;
    std::string error;  // the document's error message, a regular expression
    int connections;    // per run: 2 when the connection is retried
    const char* trace_line = "";
};

std::vector<Case> hostile_cases() {
    const std::string good_read = hostile::good_read_reply(input_bytes);
    const std::string timed_out = "ISO : An error occurred during recv TCP : Connection timed out";
    hostile::ReadItem claims_all{0xFF, 0x09, 0xFFFF, input_bytes};
    hostile::ReadItem area{0xFF, 0x04, 48, input_bytes};
    hostile::ReadItem two_more{0xFF, 0x04, 64, input_bytes + std::string(2, '\0')};
    hostile::ReadItem timer{0xFF, 0x09, 2, std::string("\x00\x10", 2)};
    return {
        {"accepts and never answers",
         "127.0.0.50",
         {},
         "Unit Connection: SPS ISO : An error occurred during recv TCP : "
         "Connection timed out",
         2},
        {"confirms, then garbage",
         "127.0.0.51",
         {{hostile::connection_confirm()}, {"no frame at all\r\n"}},
         "Unit Connection: SPS ISO : Bad PDU format",
         2},
        {"read reply cut short", "127.0.0.52", connected_then({cut(good_read, 30)}), "Multiread Vars: SPS " + timed_out,
         1, "PDU Date/Time: 14.12.26 07:04"},
        {"clock refused, read reply cut short", "127.0.0.53",
         connected_then({cut(good_read, 30)}, {hostile::clock_error_reply()}), "Multiread Vars: SPS " + timed_out, 1,
         "PDU Date/Time: 30.12.99 00:00"},
        {"items claim 65535 bytes", "127.0.0.54",
         connected_then(
             {hostile::read_reply({claims_all, claims_all, claims_all, claims_all, claims_all, claims_all})}),
         "Multiread Vars: SPS CLI : invalid CPU answer", 1},
        {"first item two bytes longer than asked", "127.0.0.55",
         connected_then({hostile::read_reply({two_more, area, area, timer, timer, area})}),
         "Multiread Vars: SPS CLI : invalid CPU answer", 1},
        {"frame longer than what follows", "127.0.0.56",
         connected_then({hostile::data_frame(good_read.substr(7), 4000)}), "Multiread Vars: SPS " + timed_out, 1},
        {"frame length 65535, beyond any frame", "127.0.0.57",
         connected_then({hostile::data_frame(good_read.substr(7), 0xFFFF)}), "Multiread Vars: SPS ISO : Bad PDU format",
         1},
        // Whether the client sees the hang-up at once or only when its wait
        // runs out depends on which side the scheduler lets go first.
        {"hangs up after the confirm",
         "127.0.0.58",
         {{hostile::connection_confirm(), true}},
         "Unit Connection: SPS ISO : An error occurred during recv TCP : Connection (reset by peer|timed out)",
         2},
        {"hangs up during the read", "127.0.0.59", connected_then({cut(good_read, 30), true}),
         "Multiread Vars: SPS " + timed_out, 1},
    };
}

// The error message of an error document, or "<not an error document>".
std::string error_message(const Program& program, const std::string& out) {
    const bool xml = std::string(program.name) == "xml";
    const std::string head = xml ? "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>" : "# Error: ";
    const std::string tail = xml ? "</Text>\r\n\r\n\r\n</Prtg>\r\n\r\n" : "\r\n\r\n";
    if (out.size() < head.size() + tail.size() || out.compare(0, head.size(), head) != 0 ||
        out.compare(out.size() - tail.size(), tail.size(), tail) != 0)
        return "<not an error document>";
    return out.substr(head.size(), out.size() - head.size() - tail.size());
}

struct Run {
    const Case* c;
    const Program* program;
    std::unique_ptr<TempDir> dir;
    std::future<ProcessResult> result;
};

// Starts every case with every program at once and collects the runs. Peers
// are stopped at the hang limit at the latest, which ends a hung client's wait.
void run_against_peers(const std::vector<Case>& cases) {
    std::vector<std::unique_ptr<hostile::HostilePeer>> peers;
    for (const Case& c : cases) {
        peers.push_back(std::make_unique<hostile::HostilePeer>(c.address, c.script));
        ASSERT_EQ(peers.back()->error(), "") << c.what;
    }
    std::vector<Run> runs;
    for (const Case& c : cases) {
        for (const Program& program : all_programs) {
            Run run{&c, &program, std::make_unique<TempDir>(), {}};
            run.dir->write("Plc1.txt", controller_profile(c.address, "* EW0: Flow\r\n"));
            std::shared_ptr<Process> process =
                start_in(*run.dir, program, {"Plc1.txt", "Input,Strt=0,No=3", "Profiler.Prf"});
            run.result = std::async(std::launch::async, [process] { return process->wait(); });
            runs.push_back(std::move(run));
        }
    }
    const auto limit = std::chrono::steady_clock::now() + std::chrono::duration<double>(hang_seconds + 2);
    for (Run& run : runs) run.result.wait_until(limit);
    for (auto& peer : peers) peer->stop();

    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(peers[i]->connections(), cases[i].connections * 3) << cases[i].what;
    for (Run& run : runs) {
        const ProcessResult r = run.result.get();
        const std::string what = std::string(run.c->what) + " (" + run.program->name + ")";
        EXPECT_EQ(r.exit_code, 0) << what;
        EXPECT_EQ(r.err, "") << what;
        EXPECT_LE(r.seconds, hang_seconds) << what;
        const std::string message = error_message(*run.program, r.out);
        EXPECT_TRUE(std::regex_match(message, std::regex(run.c->error))) << what << ": " << r.out;
        // The trace shows the same error and is closed like any failed run's.
        const Lines trace = trace_messages(run.dir->read("Profiler.Trc"));
        ASSERT_GE(trace.size(), 2u) << what;
        const std::size_t colon = message.find(": ");
        EXPECT_EQ(trace[trace.size() - 2], "SPS " + message.substr(0, colon) + " --> " + message.substr(colon + 2))
            << what;
        EXPECT_EQ(trace.back(), "SPS Ending Connection...") << what;
        if (*run.c->trace_line) {
            EXPECT_NE(std::find(trace.begin(), trace.end(), run.c->trace_line), trace.end()) << what;
        }
    }
}

TEST(HostilePeer, EveryMisbehaviourEndsAsAnErrorInTheDocument) { run_against_peers(hostile_cases()); }

// Faults inside Snap7 (node-snap7 1.0.9) that no caller can guard against;
// run with --gtest_also_run_disabled_tests to see them.
TEST(HostilePeer, DISABLED_KnownSnap7Faults) {
    const std::string good_read = hostile::good_read_reply(input_bytes);
    std::string fragments = hostile::data_frame(std::string(2000, 'A'), -1, false);
    for (int i = 0; i < 40; ++i) fragments += hostile::data_frame("B", -1, false);
    fragments += hostile::data_frame("C");
    run_against_peers({
        // TMsgSocket::Purge drains a bad frame with blocking recv calls of
        // 512 bytes for as long as each one fills up, so when exactly 512
        // bytes are left the next call waits for as long as the peer keeps
        // the connection open: the run hangs (here until the peer is stopped).
        {"confirms, then 7 + 512 bytes of garbage",
         "127.0.0.60",
         {{hostile::connection_confirm()}, {std::string(7 + 512, 'x')}},
         "Unit Connection: SPS ISO : Bad PDU format",
         2},
        {"frame longer than the 512 bytes that follow", "127.0.0.61",
         connected_then({hostile::data_frame(std::string(512, '\0'), 4000)}),
         "Multiread Vars: SPS ISO : An error occurred during recv TCP : Connection timed out", 1},
        // opReadMultiVars never compares the items with the length of the
        // reply: an item cut short is completed from whatever the buffer held
        // before (here the request), and the run shows made-up values.
        {"item data cut short inside a whole frame", "127.0.0.62",
         connected_then({hostile::data_frame(good_read.substr(7, 14 + 4 + 3))}), "Multiread Vars: .*", 1},
        // isoRecvPDU adds the running total, not the last fragment's size, to
        // its write position, so a reply in many fragments is written far past
        // the 4096-byte buffer (AddressSanitizer: heap-buffer-overflow in
        // TMsgSocket::RecvPacket; a plain build corrupts the heap silently).
        {"reply in 42 fragments", "127.0.0.63", connected_then({fragments}),
         "Multiread Vars: SPS CLI : function refused by CPU \\(Unknown error\\)", 1},
    });
}

}  // namespace
