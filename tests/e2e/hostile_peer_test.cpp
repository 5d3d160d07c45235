// Whole sensor runs against peers that break the protocol on purpose
// (loopback 127.0.0.50-63 and 127.0.0.70-89): every run must end with the
// error in its document, or with the values when the peer's bytes do carry
// them, exit code 0, nothing on standard error but the error of a refusal
// with a hint, and within Snap7's own time-outs. Then Snap7's client alone
// against peers that would hold it (127.0.0.90-99).
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <regex>

#include "e2e/programs.h"
#include "plc/snap7_api.h"
#include "sim/sim_client.h"
#include "support/hostile_peer.h"
#include "support/loopback_addresses.h"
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

// In place of an error message: the run shows the values of input_bytes.
const std::string shows_values;

// A LOGO! module, connected by TSAPs.
const std::string logo_keys = "SPS-Type...: LOGO!\r\nSPS-Local..: 01.00\r\nSPS-Remote.: 02.00\r\n";

struct Case {
    const char* what;
    const char* address;
    Script script;
    std::string error;  // the document's error message, a regular expression, or shows_values
    int connections;    // per run: 2 when the connection is retried
    const char* timed_line = "";
    bool logo = false;  // a LOGO! profile: connected by TSAPs, no clock read
    const char* selection = "Input,Strt=0,No=3";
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
        {"hangs up after the confirm",
         "127.0.0.58",
         {{hostile::connection_confirm(), true}},
         "Unit Connection: SPS ISO : An error occurred during recv TCP : Connection reset by peer",
         2},
        {"hangs up during the read", "127.0.0.59", connected_then({cut(good_read, 30), true}),
         "Multiread Vars: SPS ISO : An error occurred during recv TCP : Connection reset by peer", 1},
    };
}

// The document of a run that read input_bytes with the profile and selection
// of run_against_peers.
std::string values_document(const Program& program) {
    const std::string name = program.name;
    if (name == "xml")
        return "\r\n<Prtg>\r\n"
               "\r\n<Result><Channel>EW0: Flow</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
               "<Value>300</Value></Result>\r\n"
               "\r\n<Result><Channel>EW2: </Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
               "<Value>291</Value></Result>\r\n"
               "\r\n<Result><Channel>EW4: </Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
               "<Value>-2</Value></Result>\r\n"
               "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n";
    if (name == "statistic")
        return "Message.EW0: Flow: EW0: Flow (Int)\r\nStatistic.EW0: Flow: 300\r\n\r\n"
               "Message.EW2: : EW2:  (Int)\r\nStatistic.EW2: : 291\r\n\r\n"
               "Message.EW4: : EW4:  (Int)\r\nStatistic.EW4: : -2\r\n\r\n"
               "# (SPS) Boiler house: Word-Values for Input\r\n\r\n";
    return "ConText.EW0__Flow 300, <EW0: Flow (Int)>\r\nConText.EW2__ 291, <EW2:  (Int)>\r\n"
           "ConText.EW4__ -2, <EW4:  (Int)>\r\n# (SPS) Boiler house: Word-Values for Input\r\n\r\n";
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

// Wine's WSAPoll reports no hang-up while bytes of the reply wait unread
// (Linux reports POLLRDHUP): under it an end of stream after part of a
// reply is found only at Snap7's time-out. A reset, and an end of stream
// with nothing unread, end the wait at once there too.
bool wine_waits_out(const Case& c) {
    if (!testing_windows_programs() || c.script.empty()) return false;
    const Reply& last = c.script.back();
    if (!last.close || last.reset) return false;
    // Whole TPKT frames leave nothing unread; a frame cut short does.
    const std::string& b = last.bytes;
    std::size_t at = 0;
    while (at + 4 <= b.size()) {
        const std::size_t length = static_cast<std::uint8_t>(b[at + 2]) << 8 | static_cast<std::uint8_t>(b[at + 3]);
        if (length < 4) break;
        at += length;
    }
    return at != b.size();
}

const std::string snap7_timed_out = "ISO : An error occurred during recv TCP : Connection timed out";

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
            run.dir->write("Plc1.txt", controller_profile(c.address, (c.logo ? logo_keys : "") + "* EW0: Flow\r\n"));
            std::shared_ptr<Process> process = start_in(*run.dir, program, {"Plc1.txt", c.selection, "Profiler.Prf"});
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
        // A refusal with a hint (" - " and the hint after Snap7's words) also
        // goes to standard error.
        const std::string message = run.c->error == shows_values ? "" : error_message(*run.program, r.out);
        EXPECT_EQ(r.err, message.find(" - ") == std::string::npos
                             ? ""
                             : std::string(run.program->program) + ": " + message + "\r\n")
            << what;
        EXPECT_LE(r.seconds, hang_seconds) << what;
        const Lines trace = trace_messages(run.dir->read("Profiler.Trc"));
        ASSERT_GE(trace.size(), 2u) << what;
        if (run.c->error == shows_values) {
            EXPECT_EQ(r.out, values_document(*run.program)) << what;
            EXPECT_NE(std::find(trace.begin(), trace.end(), "SPS Multiread Vars: OK"), trace.end()) << what;
        } else if (wine_waits_out(*run.c)) {
            EXPECT_EQ(message.substr(message.find("SPS ") + 4), snap7_timed_out) << what << ": " << r.out;
        } else {
            EXPECT_TRUE(std::regex_match(message, std::regex(run.c->error))) << what << ": " << r.out;
            // The trace shows the same error and is closed like any failed run's.
            const std::size_t colon = message.find(": ");
            EXPECT_EQ(trace[trace.size() - 2], "SPS " + message.substr(0, colon) + " --> " + message.substr(colon + 2))
                << what;
        }
        EXPECT_EQ(trace.back(), "SPS Ending Connection...") << what;
        if (*run.c->timed_line) {
            EXPECT_NE(std::find(trace.begin(), trace.end(), run.c->timed_line), trace.end()) << what;
        }
    }
}

TEST(HostilePeer, EveryMisbehaviourEndsAsAnErrorInTheDocument) { run_against_peers(hostile_cases()); }

// Replies that Snap7 as shipped (node-snap7 1.0.9) mishandled, mended by our
// patches to it (cmake/patches/snap7-*.patch); each note says what the
// unpatched library did.

TEST(HostilePeer, FragmentedRepliesAreReassembledInsideTheBuffer) {
    const std::string good_s7 = hostile::good_read_reply(input_bytes).substr(7);
    // Snap7 put every fragment from the third on at the running total past
    // the one before: a legal reply in three fragments showed wrong values,
    // and a first fragment followed by empty ones moved the last one far past
    // the 4096-byte buffer (a crash, or heap corruption without one).
    const std::string in_three = hostile::data_frame(good_s7.substr(0, 5), -1, false) +
                                 hostile::data_frame(good_s7.substr(5, 15), -1, false) +
                                 hostile::data_frame(good_s7.substr(20));
    std::string around_empty = hostile::data_frame(good_s7.substr(0, 20), -1, false);
    std::string far_past = hostile::data_frame(std::string(2000, '\0'), -1, false);
    for (int i = 0; i < 60; ++i) {
        around_empty += hostile::data_frame("", -1, false);
        far_past += hostile::data_frame("", -1, false);
    }
    around_empty += hostile::data_frame(good_s7.substr(20));
    const std::string outgrowing = far_past + hostile::data_frame(std::string(2097, '\0'));
    far_past += hostile::data_frame(std::string(2000, '\0'));
    std::string garbage_in_fragments = hostile::data_frame(std::string(2000, 'A'), -1, false);
    for (int i = 0; i < 40; ++i) garbage_in_fragments += hostile::data_frame("B", -1, false);
    garbage_in_fragments += hostile::data_frame("C");
    const std::string overflow = "Multiread Vars: SPS ISO : The sum of fragments data exceded maximum packet size";
    const std::string invalid = "Multiread Vars: SPS CLI : invalid CPU answer";
    run_against_peers({
        {"read reply in three fragments", "127.0.0.70", connected_then({in_three}), shows_values, 1},
        {"read reply around 60 empty fragments", "127.0.0.85", connected_then({around_empty}), shows_values, 1},
        // Reassembled, 4000 zero bytes are no read reply.
        {"2000 bytes, 60 empty fragments, then 2000 bytes", "127.0.0.72", connected_then({far_past}), invalid, 1},
        {"2000 bytes, 60 empty fragments, then 2097 bytes", "127.0.0.84", connected_then({outgrowing}), overflow, 1},
        // Reassembled, the 2041 bytes are no read reply.
        {"reply in 42 fragments", "127.0.0.63", connected_then({garbage_in_fragments}), invalid, 1},
    });
}

TEST(HostilePeer, BytesLeftOverAreDrainedWithoutWaiting) {
    const std::string garbage(7 + 512, 'x');
    // TMsgSocket::Purge drained a bad frame with blocking recv calls of 512
    // bytes for as long as each one filled up, so with a multiple of 512
    // bytes left the next call waited for as long as the peer kept the
    // connection open (here until the peer is stopped: the run hung).
    Script held_after_read = connected_then({hostile::good_read_reply(input_bytes) + std::string(512, 'x')});
    run_against_peers({
        {"confirms, then 7 + 512 bytes of garbage",
         "127.0.0.60",
         {{hostile::connection_confirm()}, {garbage}},
         "Unit Connection: SPS ISO : Bad PDU format",
         2},
        {"frame longer than the 512 bytes that follow", "127.0.0.61",
         connected_then({hostile::data_frame(std::string(512, '\0'), 4000)}),
         "Multiread Vars: SPS ISO : An error occurred during recv TCP : Connection timed out", 1},
        // Left over when the run disconnects.
        {"512 bytes after the read reply", "127.0.0.73", held_after_read, shows_values, 1},
        // Read as the next reply's header; no reply follows.
        {"7 + 512 bytes after the clock reply",
         "127.0.0.74",
         {{hostile::connection_confirm()}, {hostile::setup_reply()}, {hostile::clock_reply() + garbage}},
         "Multiread Vars: SPS ISO : Bad PDU format",
         1,
         "PDU Date/Time: 14.12.26 07:04"},
    });
}

TEST(HostilePeer, ReadReplyItemsMustLieInsideTheReply) {
    const std::string good_s7 = hostile::good_read_reply(input_bytes).substr(7);
    const auto whole_frame_of = [&](std::size_t size) { return hostile::data_frame(good_s7.substr(0, size)); };
    const hostile::ReadItem two_of_six{0xFF, 0x04, 16, input_bytes.substr(0, 2)};
    const hostile::ReadItem timer{0xFF, 0x09, 2, std::string("\x00\x10", 2)};
    const hostile::ReadItem area{0xFF, 0x04, 48, input_bytes};
    const hostile::ReadItem refused{0x0A, 0x00, 0, ""};
    // The COTP type of a disconnect request in place of the data type.
    std::string in_disconnect_request = hostile::good_read_reply(input_bytes);
    in_disconnect_request[5] = '\x80';
    const std::string invalid = "Multiread Vars: SPS CLI : invalid CPU answer";
    // opReadMultiVars never compared the items with the size of the reply:
    // what was missing came from whatever the buffer held before (here the
    // request), and the run showed made-up values.
    run_against_peers({
        {"item 1 cut 3 bytes into its data", "127.0.0.62", connected_then({whole_frame_of(14 + 4 + 3)}), invalid, 1},
        {"last item one byte short", "127.0.0.75", connected_then({whole_frame_of(good_s7.size() - 1)}), invalid, 1},
        {"reply ends inside the head of item 3", "127.0.0.76", connected_then({whole_frame_of(14 + 2 * 10 + 2)}),
         invalid, 1},
        {"header only", "127.0.0.77", connected_then({whole_frame_of(12)}), invalid, 1},
        {"header and parameters, no items", "127.0.0.78", connected_then({whole_frame_of(14)}), invalid, 1},
        {"items answer 2 of 6 bytes", "127.0.0.79",
         connected_then({hostile::read_reply({two_of_six, two_of_six, two_of_six, timer, timer, two_of_six})}), invalid,
         1},
        // Snap7 took the bytes of any TPDU that ends a message as the reply.
        {"read reply in a disconnect request", "127.0.0.80", connected_then({in_disconnect_request}),
         "Multiread Vars: SPS ISO : Bad PDU format", 1},
        // A refused item answers with its head alone, and the rest still shows.
        {"timer and counter refused", "127.0.0.81",
         connected_then({hostile::read_reply({area, area, area, refused, refused, area})}), shows_values, 1},
    });
}

TEST(HostilePeer, NegotiationReplyOfAnotherSizeFailsTheConnection) {
    const std::string setup_s7 = hostile::setup_reply().substr(7);
    const auto negotiated_with = [](const std::string& reply) {
        return Script{{hostile::connection_confirm()},
                      {reply},
                      {hostile::clock_reply()},
                      {hostile::good_read_reply(input_bytes)}};
    };
    const std::string failed = "Unit Connection: SPS CPU : Error in PDU negotiation";
    // Snap7 reported such a connection as made, its PDU length never set.
    run_against_peers({
        {"1-byte negotiation reply", "127.0.0.82", negotiated_with(hostile::data_frame(setup_s7.substr(0, 1))), failed,
         2},
        {"negotiation reply without its PDU length", "127.0.0.83",
         negotiated_with(hostile::data_frame(setup_s7.substr(0, setup_s7.size() - 2))), failed, 2},
    });
}

// Only the reply to this request shows values (patches 0010 and 0011). Each
// case is played by an S7 and a LOGO! profile where both apply, with a single
// read and with a read of 32 words in two parts (the reply to 64 bytes would
// not fit the PDU the peer grants).

const std::string invalid_answer = "Multiread Vars: SPS CLI : invalid CPU answer";
const char* const split = "Input,Strt=0,No=32";

std::string filled(std::size_t size, int first) {
    std::string out;
    for (std::size_t i = 0; i < size; ++i) out += static_cast<char>(first + static_cast<int>(i));
    return out;
}

// The script of a connection that negotiates the PDU and, for S7, reads the
// clock; then the replies to the read requests.
Script connected(bool logo, std::uint16_t pdu, std::vector<Reply> reads, Reply clock = {hostile::clock_reply()}) {
    Script script{{hostile::connection_confirm()}, {hostile::setup_reply(pdu)}};
    if (!logo) script.push_back(clock);
    script.insert(script.end(), reads.begin(), reads.end());
    return script;
}

// A read reply whose item for the inputs has return code 0x00 (reserved) and
// no data; the other items answer with `size` bytes.
std::string inputs_code_zero(std::size_t size) {
    const hostile::ReadItem zero{0x00, 0x00, 0, ""};
    const hostile::ReadItem area{0xFF, 0x04, static_cast<std::uint16_t>(size * 8), filled(size, 1)};
    const hostile::ReadItem timer{0xFF, 0x09, 2, std::string("\x00\x10", 2)};
    return hostile::read_reply({zero, area, area, timer, timer, area});
}

// The frame with the TPDU type of a disconnect request in place of data.
std::string in_disconnect_request(std::string frame) {
    frame[5] = '\x80';
    return frame;
}

// A good reply with one byte of its S7 part changed.
std::string changed(std::string frame, std::size_t s7_offset, char value) {
    frame[7 + s7_offset] = value;
    return frame;
}

TEST(HostilePeer, OnlyTheReplyToThisRequestShowsValues) {
    const std::string good = hostile::good_read_reply(input_bytes);
    const std::string first_of_two = hostile::good_read_reply(filled(48, 0x10));
    const std::string halves = hostile::good_read_reply(filled(32, 0x10));
    const Reply earlier{halves, false, 0, {}, hostile::Sequence::previous};
    // Sent as scripted: sequence number 0, which no read request carries.
    const std::string early = hostile::good_read_reply(input_bytes);
    const std::string early_part = hostile::good_read_reply(filled(16, 0x30));
    const Reply clock_and_early{hostile::clock_reply() + early};
    const Reply setup_and_early{hostile::setup_reply() + early};
    // An acknowledgement of 12 bytes that refuses the read in its header.
    const std::string refused =
        hostile::data_frame(std::string("\x32\x02\x00\x00\x00\x00\x00\x00\x00\x00\x85\x00", 12));
    run_against_peers({
        {"inputs answered with code 0x00", "127.0.0.150", connected(false, 480, {{inputs_code_zero(6)}}),
         invalid_answer, 1},
        {"inputs answered with code 0x00 (LOGO!)", "127.0.0.151", connected(true, 480, {{inputs_code_zero(6)}}),
         invalid_answer, 1, "", true},
        {"second part's inputs answered with code 0x00", "127.0.0.152",
         connected(false, 240, {{first_of_two}, {inputs_code_zero(16)}}), invalid_answer, 1, "", false, split},
        {"second part's inputs answered with code 0x00 (LOGO!)", "127.0.0.153",
         connected(true, 240, {{first_of_two}, {inputs_code_zero(16)}}), invalid_answer, 1, "", true, split},
        {"the first part's reply again for the second", "127.0.0.154", connected(false, 170, {{halves}, earlier}),
         invalid_answer, 1, "", false, split},
        {"the first part's reply again for the second (LOGO!)", "127.0.0.155",
         connected(true, 170, {{halves}, earlier}), invalid_answer, 1, "", true, split},
        // The reply to the request follows in its turn and is drained.
        {"read reply sent early with the clock reply", "127.0.0.156", connected(false, 480, {{good}}, clock_and_early),
         invalid_answer, 1, "PDU Date/Time: 14.12.26 07:04"},
        {"read reply sent early with the negotiation (LOGO!)",
         "127.0.0.157",
         {{hostile::connection_confirm()}, setup_and_early, {good}},
         invalid_answer,
         1,
         "",
         true},
        {"second part's reply sent early with the first", "127.0.0.158",
         connected(false, 240, {{first_of_two + early_part}, {hostile::good_read_reply(filled(16, 0x40))}}),
         invalid_answer, 1, "", false, split},
        {"reply to the clock read's sequence number", "127.0.0.159",
         connected(false, 480, {{good, false, 0, {}, hostile::Sequence::previous}}), invalid_answer, 1},
        {"reply to the negotiation's sequence number (LOGO!)", "127.0.0.160",
         connected(true, 480, {{good, false, 0, {}, hostile::Sequence::previous}}), invalid_answer, 1, "", true},
        {"Ack (ROSCTR 2) in place of Ack-Data", "127.0.0.161", connected(false, 480, {{changed(good, 1, '\x02')}}),
         invalid_answer, 1},
        {"Userdata (ROSCTR 7) in place of Ack-Data", "127.0.0.162", connected(false, 480, {{changed(good, 1, '\x07')}}),
         invalid_answer, 1},
        {"function 0x05 (write) in place of 0x04", "127.0.0.164", connected(false, 480, {{changed(good, 12, '\x05')}}),
         invalid_answer, 1},
        // A header that reports an error is still reported as that error.
        {"Ack refusing the read in its header", "127.0.0.165", connected(false, 480, {{refused}}),
         "Multiread Vars: SPS CPU : total data exceeds the PDU size - the controller refuses a reply this large: read "
         "fewer words with No=",
         1},
    });
}

TEST(HostilePeer, OnlyAnS7MessageIsAnAnswer) {
    // Protocol id 0x31 in place of S7's 0x32: no answer at all, not even the
    // error its header carries.
    const std::string other = changed(hostile::good_read_reply(input_bytes), 0, '\x31');
    const std::string refusing =
        hostile::data_frame(std::string("\x31\x02\x00\x00\x00\x00\x00\x00\x00\x00\x85\x00", 12));
    run_against_peers({
        {"read reply of protocol 0x31", "127.0.0.135", connected(false, 480, {{other}}), invalid_answer, 1},
        {"read reply of protocol 0x31 (LOGO!)", "127.0.0.136", connected(true, 480, {{other}}), invalid_answer, 1, "",
         true},
        {"refusal of protocol 0x31", "127.0.0.137", connected(false, 480, {{refusing}}), invalid_answer, 1},
        // The clock read fails as the trace shows it; the read still shows
        // its values. The reply carries the request's sequence number, so
        // that only its protocol id can turn it away.
        {"clock reply of protocol 0x31", "127.0.0.86",
         connected(false, 480, {{hostile::good_read_reply(input_bytes)}}, {changed(hostile::clock_reply(), 0, '\x31')}),
         shows_values, 1, "PDU Date/Time: 30.12.99 00:00"},
        {"negotiation reply of protocol 0x31",
         "127.0.0.87",
         {{hostile::connection_confirm()},
          {changed(hostile::setup_reply(), 0, '\x31')},
          {hostile::clock_reply()},
          {hostile::good_read_reply(input_bytes)}},
         "Unit Connection: SPS CPU : Error in PDU negotiation",
         2},
    });
}

TEST(HostilePeer, AClockReplyMustAnswerTheClockRead) {
    const std::string clock_s7 = hostile::clock_reply().substr(7);
    // The clock read fails as the trace shows it; the read still shows its
    // values. Cut after the hour, the rest of the clock came from whatever
    // the buffer held: "14.12.26 07:00".
    run_against_peers({
        {"clock reply cut to 30 of 36 bytes", "127.0.0.166",
         connected(false, 480, {{hostile::good_read_reply(input_bytes)}},
                   {hostile::data_frame(clock_s7.substr(0, 30))}),
         shows_values, 1, "PDU Date/Time: 30.12.99 00:00"},
        {"clock reply to the negotiation's sequence number", "127.0.0.167",
         connected(false, 480, {{hostile::good_read_reply(input_bytes)}},
                   {hostile::clock_reply(), false, 0, {}, hostile::Sequence::previous}),
         shows_values, 1, "PDU Date/Time: 30.12.99 00:00"},
        // A disconnect request (not a data TPDU) for the clock, 7 bytes after
        // it: both drained at once, so the read's reply is read as such.
        {"clock answered by a disconnect request and 7 bytes more", "127.0.0.168",
         connected(false, 480, {{hostile::good_read_reply(input_bytes)}},
                   {in_disconnect_request(hostile::clock_reply()) + std::string(7, 'x')}),
         shows_values, 1, "PDU Date/Time: 30.12.99 00:00"},
    });
}

// A hang-up while Snap7 waits ends the wait at once with the error of a
// closed connection (patch 0012). The error tells it without a clock: a wait
// that runs out reports Snap7's time-out ("Connection timed out") instead.

TEST(HostilePeer, AHangUpEndsTheWaitAtOnce) {
    const std::string reset = "ISO : An error occurred during recv TCP : Connection reset by peer";
    const std::string good_cut = cut(hostile::good_read_reply(input_bytes), 30);
    const Reply fin_after_part{good_cut, true};
    const Reply fin_alone{"", true};
    const Reply rst_after_part{good_cut, false, 0, {}, hostile::Sequence::echo, true};
    const Reply rst_alone{"", false, 0, {}, hostile::Sequence::echo, true};
    const std::string first_of_two = hostile::good_read_reply(filled(48, 0x10));
    run_against_peers({
        {"end of stream after part of the read reply", "127.0.0.169", connected(false, 480, {fin_after_part}),
         "Multiread Vars: SPS " + reset, 1, "", false, "Input,Strt=0,No=3"},
        {"end of stream in place of the read reply", "127.0.0.170", connected(false, 480, {fin_alone}),
         "Multiread Vars: SPS " + reset, 1, "", false, "Input,Strt=0,No=3"},
        {"reset after part of the read reply", "127.0.0.171", connected(false, 480, {rst_after_part}),
         "Multiread Vars: SPS " + reset, 1, "", false, "Input,Strt=0,No=3"},
        {"reset in place of the read reply", "127.0.0.172", connected(false, 480, {rst_alone}),
         "Multiread Vars: SPS " + reset, 1, "", false, "Input,Strt=0,No=3"},
        {"end of stream after part of the read reply (LOGO!)", "127.0.0.173", connected(true, 480, {fin_after_part}),
         "Multiread Vars: SPS " + reset, 1, "", true, "Input,Strt=0,No=3"},
        {"reset in place of the read reply (LOGO!)", "127.0.0.174", connected(true, 480, {rst_alone}),
         "Multiread Vars: SPS " + reset, 1, "", true, "Input,Strt=0,No=3"},
        {"end of stream in place of the second part's reply", "127.0.0.175",
         connected(false, 240, {{first_of_two}, fin_alone}), "Multiread Vars: SPS " + reset, 1, "", false, split},
        {"end of stream in place of the connection confirm",
         "127.0.0.176",
         {fin_alone},
         "Unit Connection: SPS " + reset +
             " - the controller closed the connection after the connection request: it accepts no connection for "
             "rack 0 slot 2 .*",
         2,
         "",
         false,
         "Input,Strt=0,No=3"},
    });
}

// A controller behind a firewall that drops the connection request (a full
// listen queue drops it the same way): each attempt is given up after Snap7's
// 750 ms and retried once, on Windows as on Linux. A connect that waited for
// the system would instead end at the run time limit, without a retry.
TEST(HostilePeer, ADroppedConnectionRequestIsGivenUpAndRetried) {
    const std::string address = loopback::address(loopback::dropped_request, 0);
    hostile::FullListener listener(address);
    ASSERT_EQ(listener.error(), "");
    const std::string error = "Unit Connection: SPS TCP : Unreachable peer - " + address +
                              " does not answer: check the address, the routing and any firewall on the way";
    for (const Program& program : all_programs) {
        TempDir dir;
        dir.write("Plc1.txt", controller_profile(address, ""));
        const ProcessResult r = run_in(dir, program, {"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf"});
        EXPECT_EQ(error_message(program, r.out), error) << program.name;
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "SPS Connection failed - Retry"), 1) << program.name;
        ASSERT_GE(trace.size(), 2u) << program.name;
        EXPECT_EQ(trace[trace.size() - 2], "SPS Unit Connection --> " + error.substr(error.find(": ") + 2))
            << program.name;
    }
}

TEST(HostilePeer, APduTooSmallForAReadFailsTheConnection) {
    const std::string failed = "Unit Connection: SPS CPU : Error in PDU negotiation";
    const Reply good{hostile::good_read_reply(input_bytes)};
    // 84 bytes carry the six-item read request; the 3 words' reply (66 bytes) fits.
    run_against_peers({
        // The negotiated size is traced, as after a good negotiation.
        {"PDU of 0 bytes", "127.0.0.177", connected(false, 0, {good}), failed, 2, "PDU Negotiated = 0"},
        {"PDU of 40 bytes", "127.0.0.178", connected(false, 40, {good}), failed, 2, "PDU Negotiated = 40"},
        {"PDU of 83 bytes (LOGO!)", "127.0.0.179", connected(true, 83, {good}), failed, 1, "PDU Negotiated = 83", true},
        {"PDU of 84 bytes", "127.0.0.163", connected(false, 84, {good}), shows_values, 1, "PDU Negotiated = 84"},
    });
}

// Snap7's client alone against peers that would hold it far beyond the
// sensor's run: the run deadline our patch adds (client parameter 0x100,
// milliseconds from the moment it is set) ends every wait.

constexpr int ping_timeout_parameter = 3;  // Snap7's time limit of the TCP connect; 0: none
extern "C" int BRIMTOQUEL_S7API Cli_GetParam(S7Object Client, int ParamNumber, void* pValue);

// Far below what the held calls would take, and far above any run on a busy
// machine: a call that takes longer has not kept to its deadline.
constexpr double held_bound_seconds = 20;

using simtest::Client;

int set(const Client& client, int parameter, int value) { return Cli_SetParam(client.handle(), parameter, &value); }

int deadline_left(const Client& client) {
    int left = -1;
    EXPECT_EQ(Cli_GetParam(client.handle(), p_i32_RunDeadline, &left), 0);
    return left;
}

std::string error_text(int result) {
    char text[256] = {};
    Cli_ErrorText(result, text, sizeof text);
    return text;
}

TEST(RunDeadline, ReadsBackTheTimeLeftUntilCleared) {
    Client client;
    EXPECT_EQ(deadline_left(client), 0);
    ASSERT_EQ(set(client, p_i32_RunDeadline, 600000), 0);
    const int left = deadline_left(client);
    EXPECT_GT(left, 0);
    EXPECT_LE(left, 600000);
    EXPECT_NE(set(client, p_i32_RunDeadline, -1), 0);
    // A refused value leaves the deadline as it was.
    const int left_after_refusal = deadline_left(client);
    EXPECT_GT(left_after_refusal, 0);
    EXPECT_LE(left_after_refusal, left);
    ASSERT_EQ(set(client, p_i32_RunDeadline, 0), 0);
    EXPECT_EQ(deadline_left(client), 0);
}

TEST(RunDeadline, EndsAReplyThatATarpitTricklesOut) {
    // The clock reply one fragment at a time, 2 s apart: each single receive
    // is well within Snap7's 3 s, the whole reply would take over a minute.
    const std::string clock_s7 = hostile::clock_reply().substr(7);
    Reply tarpit{hostile::fragments(clock_s7, 1), false, 8, std::chrono::milliseconds(2000)};
    const double tarpit_seconds = (clock_s7.size() - 1) * 2.0;
    ASSERT_GT(tarpit_seconds, 3 * held_bound_seconds);
    hostile::HostilePeer peer("127.0.0.90", {{hostile::connection_confirm()}, {hostile::setup_reply()}, tarpit});
    ASSERT_EQ(peer.error(), "");

    Client client;
    ASSERT_EQ(Cli_ConnectTo(client.handle(), "127.0.0.90", 0, 2), 0);
    ASSERT_EQ(set(client, p_i32_RunDeadline, 300), 0);
    tm clock{};
    const double started = monotonic_seconds();
    const int result = Cli_GetPlcDateTime(client.handle(), clock);
    const double seconds = monotonic_seconds() - started;
    EXPECT_EQ(error_text(result), " ISO : An error occurred during recv TCP : Connection timed out");
    EXPECT_EQ(deadline_left(client), 0) << "the call ended before its deadline";
    EXPECT_LT(seconds, held_bound_seconds);
    peer.stop();
}

TEST(RunDeadline, EndsTcpConnectsThatWouldWaitForever) {
    hostile::FullListener listener("127.0.0.91");
    ASSERT_EQ(listener.error(), "");
    Client client;
    // Without a time limit of its own, Snap7's connect waits until the
    // system gives up on the connection request (minutes).
    ASSERT_EQ(set(client, ping_timeout_parameter, 0), 0);
    ASSERT_EQ(set(client, p_i32_RunDeadline, 300), 0);
    // The second attempt starts with the deadline already passed: it must not
    // turn into a wait without end.
    for (const char* attempt : {"first", "after the deadline"}) {
        const double started = monotonic_seconds();
        const int result = Cli_ConnectTo(client.handle(), "127.0.0.91", 0, 2);
        const double seconds = monotonic_seconds() - started;
        EXPECT_EQ(error_text(result), " TCP : Unreachable peer") << attempt;
        EXPECT_EQ(deadline_left(client), 0) << attempt;
        EXPECT_LT(seconds, held_bound_seconds) << attempt;
    }
}

}  // namespace
