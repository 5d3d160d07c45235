// Refusals as real controllers send them, played by the scripted peer:
// every program shows Snap7's words and then the
// cause and remedy, in the document, in the trace and on standard error.
// A failure without a hint stays as it was.
#include <gtest/gtest.h>

#include <future>
#include <memory>

#include "e2e/programs.h"
#include "support/hostile_peer.h"
#include "support/loopback_addresses.h"
#include "support/trace_capture.h"

namespace {

using hostile::Reply;
using hostile::Script;
using Lines = std::vector<std::string>;

const std::string input_bytes{"\x01\x2C\x01\x23\xFF\xFE", 6};
const std::string logo_keys = "SPS-Type...: LOGO!\r\nSPS-Local..: 01.00\r\nSPS-Remote.: 02.00\r\n";

// The connection, the negotiation and the clock answered; then the read.
Script connected_then(Reply read) {
    return {{hostile::connection_confirm()}, {hostile::setup_reply()}, {hostile::clock_reply()}, read};
}

// A 12-byte acknowledgement that refuses the read with this error class and
// code in its header.
Reply refusing_ack(char error_class, char error_code) {
    return {
        hostile::data_frame(std::string("\x32\x02\x00\x00\x00\x00\x00\x00\x00\x00", 10) + error_class + error_code)};
}

// The read answered with data for every item but the one given, which
// carries the return code.
Reply read_refusing_item(std::size_t refused, std::uint8_t return_code) {
    const hostile::ReadItem area{0xFF, 0x04, 48, input_bytes};
    const hostile::ReadItem timer{0xFF, 0x09, 2, std::string("\x00\x10", 2)};
    std::vector<hostile::ReadItem> items{area, area, area, timer, timer, area};
    items[refused] = {return_code, 0x00, 0, ""};
    return {hostile::read_reply(items)};
}

const Reply reset_at_once{"", false, 0, {}, hostile::Sequence::echo, true};

// Seen at once: a wait Snap7 let run out would report "Connection timed out".
const std::string reset_text = "ISO : An error occurred during recv TCP : Connection reset by peer";

struct Case {
    const char* what;
    std::string address;
    Script script;
    const char* selection;
    std::string error;  // the document's error message; a hint also goes to standard error
    bool hinted;
    bool logo = false;
    int connections = 1;  // per run: 2 when the connection is retried
};

// Only a guard against a hang.
constexpr double hang_seconds = 20;

std::string at(int index) { return loopback::address(loopback::refusal_hints, index); }

std::vector<Case> cases() {
    const std::string read_failed = "Multiread Vars: SPS CPU : ";
    const std::string put_get =
        "the controller refuses remote reads: S7-1200/1500: in the CPU's properties, Protection & Security > "
        "Connection mechanisms, permit access with PUT/GET communication from remote partners, then download the "
        "hardware configuration";
    return {
        {"Ack with class 0x81 code 0x04 (PUT/GET not permitted)", at(0), connected_then(refusing_ack('\x81', '\x04')),
         "Input,Strt=0,No=3", read_failed + "Function not available - " + put_get, true},
        {"data block item 0x0A (no such block)", at(1), connected_then(read_refusing_item(5, 0x0A)),
         "DBase=10,Strt=0,No=3",
         read_failed + "Item not available - DB 10 does not exist in the controller: check DBase= and the profile",
         true},
        {"data block item 0x05 (past its end, or optimized)", at(2), connected_then(read_refusing_item(5, 0x05)),
         "DBase=10,Strt=4,No=3",
         read_failed +
             "Address out of range - DB10.DBW4 to DBW8 lie outside DB 10, or DB 10 has optimized block access "
             "(switch it off in the block's properties and download)",
         true},
        {"inputs item 0x05 (past the area)", at(3), connected_then(read_refusing_item(0, 0x05)), "Input,Strt=1022,No=3",
         read_failed +
             "Address out of range - EW1022 to EW1026 (input bytes 1022 to 1027) lie outside the controller's "
             "inputs: choose Strt= and No= within them",
         true},
        {"reset right after the connection request",
         at(4),
         {reset_at_once},
         "Input,Strt=0,No=3",
         "Unit Connection: SPS " + reset_text +
             " - the controller closed the connection after the connection request: it accepts no connection for "
             "rack 0 slot 2 (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the CPU's slot), or it has no PG "
             "connection free: try SPS-ConTyp.: O (operator panel) or S (S7 Basic), or free a connection",
         true,
         false,
         2},
        {"reset right after the connection request (LOGO!)",
         at(5),
         {reset_at_once},
         "Input,Strt=0,No=3",
         "Unit Connection: SPS " + reset_text +
             " - the LOGO! closed the connection after the connection request: SPS-Local 01.00 and SPS-Remote 02.00 "
             "must match a server connection configured in the LOGO!",
         true,
         true},
        {"Ack with class 0x85 code 0x00 (reply too large)", at(6), connected_then(refusing_ack('\x85', '\x00')),
         "Input,Strt=0,No=3",
         read_failed +
             "total data exceeds the PDU size - the controller refuses a reply this large: read fewer words with No=",
         true},
        {"Ack with class 0xD6 code 0x02 (protection level)", at(7), connected_then(refusing_ack('\xD6', '\x02')),
         "Input,Strt=0,No=3",
         read_failed + "Invalid password - the CPU's protection level forbids reading: lower it or set the access "
                       "level in the CPU's properties, then download",
         true},
        {"nothing listens on port 102",
         at(8),
         {},
         "Input,Strt=0,No=3",
         "Unit Connection: SPS TCP : Connection refused - nothing listens on TCP port 102 at " + at(8) +
             ": check that it is the controller's address",
         true,
         false,
         0},
        // Closed after the confirm, the connection names no slot or TSAPs.
        {"reset after the connection confirm (LOGO!)",
         at(9),
         {{hostile::connection_confirm()}, reset_at_once},
         "Input,Strt=0,No=3",
         "Unit Connection: SPS " + reset_text,
         false,
         true},
    };
}

std::string error_document(const Program& program, const std::string& message) {
    if (std::string(program.name) != "xml") return "# Error: " + message + "\r\n\r\n";
    std::string escaped;
    for (char c : message) escaped += c == '&' ? "&amp;" : c == '>' ? "&gt;" : std::string(1, c);
    return "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>" + escaped + "</Text>\r\n\r\n\r\n</Prtg>\r\n\r\n";
}

struct HintRun {
    const Case* c;
    const Program* program;
    std::unique_ptr<TempDir> dir;
    std::future<ProcessResult> result;
};

TEST(RefusalHints, EveryProgramNamesTheCauseAndTheRemedy) {
    const std::vector<Case> all = cases();
    std::vector<std::unique_ptr<hostile::HostilePeer>> peers;
    for (const Case& c : all) {
        if (c.connections == 0) continue;  // nothing listens there
        peers.push_back(std::make_unique<hostile::HostilePeer>(c.address, c.script));
        ASSERT_EQ(peers.back()->error(), "") << c.what;
    }
    std::vector<HintRun> runs;
    for (const Case& c : all) {
        for (const Program& program : all_programs) {
            HintRun run{&c, &program, std::make_unique<TempDir>(), {}};
            run.dir->write("Plc1.txt", controller_profile(c.address, c.logo ? logo_keys : ""));
            std::shared_ptr<Process> process = start_in(*run.dir, program, {"Plc1.txt", c.selection, "Profiler.Prf"});
            run.result = std::async(std::launch::async, [process] { return process->wait(); });
            runs.push_back(std::move(run));
        }
    }
    for (HintRun& run : runs) {
        const ProcessResult r = run.result.get();
        const Case& c = *run.c;
        const std::string what = std::string(c.what) + " (" + run.program->name + ")";
        EXPECT_EQ(r.exit_code, 0) << what;
        EXPECT_EQ(r.out, error_document(*run.program, c.error)) << what;
        EXPECT_EQ(r.err, c.hinted ? std::string(run.program->program) + ": " + c.error + "\r\n" : "") << what;
        EXPECT_LT(r.seconds, hang_seconds) << what;
        const std::string trace_file = run.dir->read("Profiler.Trc");
        const Lines trace = trace_messages(trace_file);
        ASSERT_GE(trace.size(), 2u) << what;
        const std::size_t colon = c.error.find(": ");
        EXPECT_EQ(trace[trace.size() - 2], "SPS " + c.error.substr(0, colon) + " --> " + c.error.substr(colon + 2))
            << what;
        EXPECT_EQ(trace.back(), "SPS Ending Connection...") << what;
    }
    for (auto& peer : peers) peer->stop();
    std::size_t peer = 0;
    for (const Case& c : all) {
        if (c.connections == 0) continue;
        EXPECT_EQ(peers[peer++]->connections(), c.connections * 3) << c.what;
    }
}

}  // namespace
