/*
 * Drives the run's connection, wait-limit and clock steps against the scripted Snap7 fake and
 * checks three things for each: the calls the fake records, the lines traced to Profiler.Trc in a
 * temporary directory, and the error document rendered from the results. The Connection fixture
 * resets the fake, opens the trace log and creates the client, so every call record starts with
 * Cli_Create. Each test sets profile, startup or fake-script fields, calls one step, then reads
 * the trace through traced(), which closes the log first. The S7 path connects by rack and slot
 * and retries once; the LOGO! path connects by TSAPs and does not retry.
 */
#include "run/controller_steps.h"

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "run/call_reports.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "trace/connection_lines.h"
#include "trace/trace_log.h"

namespace {

using Lines = std::vector<std::string>;

class Connection : public ::testing::Test {
protected:
    void SetUp() override {
        // The fake is reset before the client is created, so the Cli_Create call lands at calls[0]
        // and the first connection call is always at calls[1].
        fake::reset();
        ASSERT_TRUE(trace::open_trace_log(results.trace, dir.file("Profiler.Trc")));
        profile.controller_address = "192.0.2.10";
        // The retry itself is what these tests look at, not its pause.
        startup.retry_pause_ms = 0;
        client.create();
    }
    // Rack and slot are rewritten as text and parsed again on every call, so a test can change the
    // rack or slot fields between connects and the next connect uses the new values.
    run::RunSettings settings() {
        profile.rack_text = std::to_string(rack);
        profile.slot_text = std::to_string(slot);
        profile::read_numbers(profile);
        return {startup, selection, profile, plan};
    }
    bool connect() { return run::connect(settings(), client, results); }
    // The log is closed before the file is read, so every line written so far is in the file.
    Lines traced() {
        trace::close_trace_log(results.trace);
        return trace_messages(dir.read("Profiler.Trc"));
    }

    TempDir dir;
    run::StartUp startup;
    selection::Selection selection;
    profile::Profile profile;
    std::int32_t rack = 0;
    std::int32_t slot = 2;
    plan::ChannelPlan plan;
    run::Results results;
    plc::Client client;
};

TEST_F(Connection, S7ConnectsAtFirstAttemptAndTracesPduSizes) {
    profile.connection_type = 2;
    EXPECT_TRUE(connect());
    EXPECT_EQ(traced(),
              (Lines{"SPS Connection-Type: OP", "SPS Unit Connection: OK", "SPS Connected: 192.0.2.10 Rack=0, Slot=2",
                     "PDU Requested = 480", "PDU Negotiated = 240"}));
    // calls[0] is Cli_Create from SetUp, so calls[1] and calls[2] are the first calls connect
    // itself makes.
    EXPECT_EQ(fake::record().calls[1], "Cli_SetConnectionType 2");
    EXPECT_EQ(fake::record().calls[2], "Cli_ConnectTo 192.0.2.10 0 2");
    // A successful connect adds nothing to the document, so it renders as an empty string.
    EXPECT_EQ(rendered(results.document), "");
    EXPECT_FALSE(results.document.error);
}

// Scripts the fake's results for the two S7 attempts and gives the expected outcome of each.
struct RetryCase {
    const char* what;
    // One result per Cli_ConnectTo call, used in order; every case scripts two because the step
    // always makes two attempts here.
    std::vector<int> connect_to_results;
    // Together with connected_flag, this scripts the connected query that follows a ConnectTo
    // result of 0.
    int get_connected_result;
    int connected_flag;
    // A nonzero value makes the error-text lookup fail, which changes the words reported.
    int error_text_result;
    bool connected;
    const char* document;  // PRTG XML error lines, empty when connected
    Lines trace_tail;      // trace from the retry line on
};

// gtest uses this to print the case by its name when a parameterised test fails, instead of
// dumping the struct's bytes.
void PrintTo(const RetryCase& c, std::ostream* os) { *os << c.what; }

class S7Retry : public Connection, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(S7Retry, RetriesOnceAndReportsTheSecondResult) {
    const RetryCase& c = GetParam();
    fake::script().connect_to_results = c.connect_to_results;
    fake::script().get_connected_result = c.get_connected_result;
    fake::script().connected_flag = c.connected_flag;
    fake::script().error_text_result = c.error_text_result;
    fake::script().error_text = " TCP : Connection refused";
    profile.connection_type = 1;

    EXPECT_EQ(connect(), c.connected);
    // Two ConnectTo calls in every case, including cases where the second attempt connects. Even
    // when the first ConnectTo returns 0, a connected flag of 0 or a failing connected query still
    // leads to the retry.
    EXPECT_EQ(fake::calls_of("Cli_ConnectTo"), 2);
    EXPECT_EQ(rendered(results.document), c.document);
    EXPECT_EQ(results.document.error, !c.connected);
    const Lines lines = traced();
    // Guards the slice below, which starts at begin() + 1.
    ASSERT_GE(lines.size(), 2u);
    // Connection type 1 is traced as PG, type 2 as OP.
    EXPECT_EQ(lines[0], "SPS Connection-Type: PG");
    EXPECT_EQ(Lines(lines.begin() + 1, lines.end()), c.trace_tail);
}

// Shared by the three cases whose second attempt connects: the retry line, then the same lines as
// a first-try success.
const Lines connected_tail{"SPS Connection failed - Retry", "SPS Unit Connection: OK",
                           "SPS Connected: 192.0.2.10 Rack=0, Slot=2", "PDU Requested = 480", "PDU Negotiated = 240"};

INSTANTIATE_TEST_SUITE_P(
    Cases, S7Retry,
    ::testing::Values(
        RetryCase{"refused twice",
                  {0x0002000D, 0x0002000D},
                  0,
                  1,
                  0,
                  false,
                  "<Error>1</Error>\r\n<Text>Unit Connection: SPS TCP : Connection refused</Text>\r\n\r\n",
                  {"SPS Connection failed - Retry", "SPS Unit Connection --> SPS TCP : Connection refused"}},
        RetryCase{"second attempt connects", {0x0002000D, 0}, 0, 1, 0, true, "", connected_tail},
        RetryCase{"connect returns 0 but flag says not connected", {0, 0}, 0, 0, 0, true, "", connected_tail},
        RetryCase{"connected test itself fails", {0, 0}, -1, 1, 0, true, "", connected_tail},
        RetryCase{"negative result",
                  {-5, -2},
                  0,
                  1,
                  0,
                  false,
                  "<Error>1</Error>\r\n<Text>Unit Connection: SPS Library Error (-1)</Text>\r\n\r\n",
                  {"SPS Connection failed - Retry", "SPS Unit Connection --> SPS Library Error (-1)"}},
        RetryCase{"error text unavailable",
                  {7, 7},
                  0,
                  1,
                  1,
                  false,
                  "<Error>1</Error>\r\n<Text>Unit Connection: SPS LIB : Error getting text</Text>\r\n\r\n",
                  {"SPS Connection failed - Retry", "SPS Unit Connection --> SPS LIB : Error getting text"}}),
    [](const auto& info) {
        // gtest accepts only letters, digits and underscores in parameter names, so every other
        // character of the description becomes '_'.
        std::string name = info.param.what;
        // The cast to unsigned char keeps isalnum defined for characters with negative values.
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A connection the peer closed names the rack and slot, or the TSAPs, only
// when Snap7 tells that the connection request was never confirmed.
TEST_F(Connection, ClosedBeforeTheConfirmNamesTheRackAndSlotOrTheTsaps) {
    const std::string error = "Unit Connection: SPS ISO : An error occurred during recv TCP : Connection reset by peer";
    const std::string s7_hint =
        " - the controller closed the connection after the connection request: it accepts no connection for rack 0 "
        "slot 2 (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the CPU's slot), or it has no PG connection "
        "free: try SPS-ConTyp.: O (operator panel) or S (S7 Basic), or free a connection";
    const std::string logo_hint =
        " - the LOGO! closed the connection after the connection request: SPS-Local 02.00 and SPS-Remote 20.00 must "
        "match a server connection configured in the LOGO!";
    // The profile's connection type reaches the hint.
    const std::string s7_hint_op =
        " - the controller closed the connection after the connection request: it accepts no connection for rack 0 "
        "slot 2 (S7-1200/1500: slot 1 or 0, S7-300: slot 2, S7-400: the CPU's slot), or it has no OP connection "
        "free: try SPS-ConTyp.: S (S7 Basic) or P (programming device), or free a connection";
    // The hint is appended only when iso_confirmed is 0. With 1, or with -1 (Snap7 cannot tell),
    // the error text stands alone.
    const struct {
        int iso_confirmed;  // -1: Snap7 cannot tell
        bool logo;
        std::string text;
        // Defaults to 1, so the hint names a PG connection; the last case passes 2 and gets the OP
        // wording with different suggestions.
        std::uint16_t connection_type = 1;
    } cases[] = {
        {0, false, error + s7_hint},  {1, false, error}, {-1, false, error},
        {0, true, error + logo_hint}, {1, true, error},  {0, false, error + s7_hint_op, 2},
    };
    // Both S7 attempts and the single LOGO! Connect fail with this same result, so each case ends
    // in the error under test.
    const int closed = errIsoRecvPacket | platform::socket_errors.reset;
    for (const auto& c : cases) {
        client.destroy();
        // Cleared for each case so that the rendered document holds only that case's error.
        results.document = {};
        fake::reset();
        client.create();
        fake::script().connect_to_results = {closed, closed};
        fake::script().connect_result = closed;
        fake::script().iso_confirmed = c.iso_confirmed;
        fake::script().error_text = " ISO : An error occurred during recv TCP : Connection reset by peer";
        // Switches between the TSAP hint and the rack/slot hint; the TSAP texts below appear in
        // the LOGO! hint.
        profile.controller_type = c.logo ? "LOGO!" : "S7-1200";
        profile.local_tsap_text = "02.00";
        profile.remote_tsap_text = "20.00";
        profile.connection_type = c.connection_type;
        EXPECT_FALSE(connect());
        EXPECT_EQ(rendered(results.document), "<Error>1</Error>\r\n<Text>" + c.text + "</Text>\r\n\r\n")
            << c.iso_confirmed << c.logo;
    }
}

TEST_F(Connection, UnknownConnectionTypeIsPassedOnAndTracedAsNumber) {
    // Type 0 has no name, so it is traced as the number and still passed to Cli_SetConnectionType.
    profile.connection_type = 0;
    EXPECT_TRUE(connect());
    EXPECT_EQ(fake::record().calls[1], "Cli_SetConnectionType 0");
    EXPECT_EQ(traced().at(0), "SPS Connection-Type: 0");
}

TEST_F(Connection, LogoConnectsByTsapsWithoutConnectionType) {
    profile.controller_type = "LOGO!";
    profile.controller_address = "192.0.2.20";
    profile.local_tsap_text = "02.00";
    profile.remote_tsap_text = "20.00";
    EXPECT_TRUE(connect());
    // No Cli_SetConnectionType on this path. Cli_GetPduLength is called twice: once for the
    // requested size and once for the negotiated size.
    EXPECT_EQ(fake::record().calls, (Lines{"Cli_Create", "Cli_SetConnectionParams 192.0.2.20 512 8192", "Cli_Connect",
                                           "Cli_GetPduLength", "Cli_GetPduLength"}));
    EXPECT_EQ(traced(), (Lines{"SPS Unit Connection: OK", "SPS Connected: 192.0.2.20, LTsap=02.00, RTsap=20.00",
                               "PDU Requested = 480", "PDU Negotiated = 240"}));
}

// Characters one-two and four-five are read as hex: "03.01" gives 0x0301 = 769, and "4a-B2" gives
// 0x4AB2 = 19122, in either letter case. Likewise "02.00" gives 512 and "20.00" gives 8192.
TEST_F(Connection, LogoTsapJoinsCharactersOneTwoAndFourFive) {
    profile.controller_type = "LOGO!";
    profile.local_tsap_text = "03.01";
    profile.remote_tsap_text = "4a-B2";
    EXPECT_TRUE(connect());
    EXPECT_EQ(fake::record().calls[1], "Cli_SetConnectionParams 192.0.2.10 769 19122");
}

TEST_F(Connection, LogoFailureIsNotRetriedAndShortTsapGivesZero) {
    profile.controller_type = "LOGO!";
    // Both TSAP texts are too short to reach the fifth character, so both give 0.
    profile.local_tsap_text = "2.0";
    profile.remote_tsap_text = "";
    fake::script().connect_result = 0x0002000D;
    EXPECT_FALSE(connect());
    // A single Cli_Connect and no retry; the error text follows, with no PDU calls.
    EXPECT_EQ(fake::record().calls,
              (Lines{"Cli_Create", "Cli_SetConnectionParams 192.0.2.10 0 0", "Cli_Connect", "Cli_ErrorText"}));
    EXPECT_EQ(traced(), (Lines{"SPS Unit Connection --> SPS TCP : Connection refused"}));
}

TEST_F(Connection, ControllerTypeOtherThanExactLogoUsesRackAndSlot) {
    // The LOGO! test is an exact match, sensitive to case, trailing spaces and suffixes, so each
    // of these falls to the S7 path with connection type 1.
    for (const char* type : {"logo!", "LOGO! ", "LOGO!8"}) {
        client.destroy();
        fake::reset();
        client.create();
        profile.controller_type = type;
        EXPECT_TRUE(connect()) << type;
        EXPECT_EQ(fake::record().calls[1], "Cli_SetConnectionType 1") << type;
    }
}

// Rack is allowed from 0 to 7 and slot from 0 to 31, both ends inclusive. 65536 is rejected as a
// rack, not wrapped, and no rejected case reaches Cli_ConnectTo.
TEST_F(Connection, RackOrSlotOutsideTheTsapFieldsIsAnErrorWithoutConnecting) {
    struct Case {
        int rack, slot;
        const char* error;  // empty: connects
    } cases[] = {
        {7, 31, ""},
        {8, 2, "Rack 8 outside 0 to 7"},
        {-1, 2, "Rack -1 outside 0 to 7"},
        {0, 32, "Slot 32 outside 0 to 31"},
        {0, -1, "Slot -1 outside 0 to 31"},
        {65536, 2, "Rack 65536 outside 0 to 7"},
    };
    for (const Case& c : cases) {
        client.destroy();
        results.document = {};
        results.document.error = false;
        fake::reset();
        client.create();
        rack = c.rack;
        slot = c.slot;
        // An empty expected error marks the case that connects.
        const bool connects = *c.error == '\0';
        EXPECT_EQ(connect(), connects) << c.error;
        EXPECT_EQ(fake::calls_of("Cli_ConnectTo"), connects ? 1 : 0) << c.error;
        EXPECT_EQ(results.document.error, !connects) << c.error;
        if (!connects) {
            EXPECT_EQ(rendered(results.document),
                      "<Error>1</Error>\r\n<Text>Unit Connection: SPS " + std::string(c.error) + "</Text>\r\n\r\n");
        }
    }
    // The trace log stays open across all cases, so its last line comes from the last case, rack
    // 65536.
    const Lines lines = traced();
    EXPECT_EQ(lines.back(), "SPS Unit Connection --> SPS Rack 65536 outside 0 to 7");
}

TEST_F(Connection, SnapWaitsEndHalfASecondBeforeTheRunsDeadline) {
    // With a 10 s deadline, the waits are limited to what is left of 9.5 s.
    startup.deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    run::limit_waits(settings(), client);
    // A single Cli_SetParam 256 call carries that limit.
    EXPECT_EQ(fake::calls_of("Cli_SetParam 256"), 1);
    // What is left of the 9.5 s once this test has got here.
    EXPECT_GT(fake::record().run_deadline_ms, 9000);
    EXPECT_LE(fake::record().run_deadline_ms, 9500);
}

TEST_F(Connection, WithoutADeadlineSnapKeepsItsOwnTimeouts) {
    run::limit_waits(settings(), client);
    // No deadline set means no Cli_SetParam call at all.
    EXPECT_EQ(fake::calls_of("Cli_SetParam"), 0);
}

TEST_F(Connection, PastTheDeadlineTheRetryDoesNotPauseAndTheErrorSaysWhy) {
    startup.deadline = std::chrono::steady_clock::now() - std::chrono::seconds(1);
    run::limit_waits(settings(), client);
    EXPECT_EQ(fake::record().run_deadline_ms, 1);  // 0 would mean no limit at all
    // The connect must not pause once the deadline has passed; otherwise this pause would hold the
    // test.
    startup.retry_pause_ms = 600000;               // a pause would hold the test for ten minutes
    fake::script().connect_to_results = {0x0002000D, 0x0002000D};
    EXPECT_FALSE(connect());
    EXPECT_EQ(rendered(results.document),
              "<Error>1</Error>\r\n<Text>Unit Connection: SPS Run time limit of 30 s reached</Text>\r\n\r\n");
    const Lines lines = traced();
    // The retry line is still traced, but the final error reports the run time limit instead of
    // Snap7's words.
    EXPECT_EQ(Lines(lines.end() - 2, lines.end()),
              (Lines{"SPS Connection failed - Retry", "SPS Unit Connection --> SPS Run time limit of 30 s reached"}));
}

TEST_F(Connection, AWaitEndedAFewMillisecondsBeforeItsDeadlineStillReportsTheRunTimeLimit) {
    // Snap7 counts whole milliseconds, rounded down: a wait its deadline ends
    // returns up to a tick before it. Forced: the scripted call fails at once,
    // 10 ms before the waits' deadline (the run's deadline less the 500 ms
    // kept for the end of the run).
    startup.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(510);
    // The LOGO! path makes one Connect call, so this single failure near the deadline decides the
    // result.
    profile.controller_type = "LOGO!";
    fake::script().connect_result = 0x0002000D;
    EXPECT_FALSE(connect());
    EXPECT_EQ(rendered(results.document),
              "<Error>1</Error>\r\n<Text>Unit Connection: SPS Run time limit of 30 s reached</Text>\r\n\r\n");
}

// A failed call's words, whichever step made it: Snap7's text after "SPS",
// the library error for a negative result, none when Snap7 gives no text.
TEST(Snap7ResultText, Snap7sWordsTheLibraryErrorOrNone) {
    const struct Case {
        int result;
        int error_text_result;
        std::optional<std::string> text;
    } cases[] = {
        {0x0002000D, 0, "SPS TCP : Connection refused"},
        {-1, 0, "SPS Library Error (-1)"},
        {0x0002000D, 0x02500000, std::nullopt},
    };
    // The fake is reset for each case so that only that case's error_text_result is scripted.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        fake::reset();
        fake::script().error_text_result = c.error_text_result;
        // A negative result gives the library error without asking Snap7. A failing text lookup
        // gives no text (nullopt) rather than an empty string.
        EXPECT_EQ(run::snap7_result_text(c.result), c.text);
    }
}

TEST(ClockText, FormatsValidClocksAndZeroesInvalidOnes) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* text;
        // Builds the clock record through the fake and converts it the way a read would, so
        // invalid fields reach clock_text unchanged.
        plc::ClockTime time() const {
            return plc::clock_time_of(fake::clock_record(year, month, day, hour, minute, second));
        }
    } cases[] = {
        {2024, 1, 19, 14, 5, 33, "19.01.24 14:05"}, {2000, 2, 29, 0, 0, 0, "29.02.00 00:00"},
        {1900, 2, 29, 0, 0, 0, "30.12.99 00:00"},  // 1900 was no leap year
        {2024, 4, 31, 1, 1, 1, "30.12.99 00:00"},   {2024, 13, 1, 1, 1, 1, "30.12.99 00:00"},
        {2024, 1, 1, 24, 0, 0, "30.12.99 00:00"},   {2024, 1, 1, 23, 59, 60, "30.12.99 00:00"},
        {10000, 1, 1, 0, 0, 0, "30.12.99 00:00"},   {2024, 1, 0, 0, 0, 0, "30.12.99 00:00"},
    };
    // Format is DD.MM.YY HH:MM, with seconds dropped: 2024-01-19 14:05:33 gives "19.01.24 14:05".
    // Any invalid field, such as day 31 in April, month 13, hour 24, second 60, day 0 or year
    // 10000, gives the zero date time.
    for (const Case& c : cases) EXPECT_EQ(trace::clock_text(c.time()), c.text) << c.text;
}

TEST_F(Connection, ClockReadTracesTheControllerTime) {
    // The fake's clock by default reads 2024-01-19 14:05.
    EXPECT_TRUE(run::read_clock(client, results));
    EXPECT_EQ(traced(), (Lines{"PDU Date/Time: 19.01.24 14:05"}));
}

TEST_F(Connection, ClockReadErrorCodeIsNoErrorAndShowsZeroDateTime) {
    // A failing clock result still counts as a successful step: no error is set and the zero date
    // time is traced.
    fake::script().clock_result = 0x00A00000;
    fake::script().clock.tm_year = 2147483647;  // not used when the call fails
    EXPECT_TRUE(run::read_clock(client, results));
    EXPECT_FALSE(results.document.error);
    EXPECT_EQ(rendered(results.document), "");
    EXPECT_EQ(traced(), (Lines{"PDU Date/Time: 30.12.99 00:00"}));
}

TEST_F(Connection, ClockRecordWithExtremeYearGivesZeroDateTime) {
    // The call succeeds but the year is out of range, so the record is treated as invalid.
    fake::script().clock.tm_year = 2147483647;
    EXPECT_TRUE(run::read_clock(client, results));
    EXPECT_EQ(traced(), (Lines{"PDU Date/Time: 30.12.99 00:00"}));
}

// Only a thrown failure makes read_clock return false.
TEST_F(Connection, AbnormalClockFailureEndsTheRunThroughTheFatalOutput) {
    fake::script().clock_throws = true;
    EXPECT_FALSE(run::read_clock(client, results));
    // Passing true ends the connection as fatal: the document gets the error text and the closing
    // </Prtg>, and the client is destroyed once.
    run::end_connection(client, results, true);
    EXPECT_TRUE(results.document.error);
    EXPECT_EQ(rendered(results.document),
              "<Error>1</Error>\r\n<Text>Error 1008: SPS Date/Time failed...</Text>\r\n\r\n</Prtg>\r\n");
    EXPECT_EQ(fake::record().destroys, 1);
    EXPECT_EQ(fake::record().calls.back(), "Cli_Destroy");
    // Read from the file directly, because the log is not closed through traced() here.
    EXPECT_EQ(trace_messages(dir.read("Profiler.Trc")),
              (Lines{"SPS Error 1008: SPS Date/Time failed...", "SPS Ending Connection..."}));
    client.destroy();  // already released: no second Cli_Destroy
    EXPECT_EQ(fake::record().destroys, 1);
}

}  // namespace
