// Whole runs against the scripted client: the paths a real controller does
// not take on demand.
#include "run/run_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "text/failure.h"

namespace {

using Lines = std::vector<std::string>;

// Profile text with CRLF line endings: address, rack, slot, a description that the context output
// repeats, and one word line naming EW4 with the unit bar, from which the channel and ConText
// names below are built.
const char* const profile =
    "IP-Addr....: 192.0.2.10\r\n"
    "SPS-Rack...: 0\r\n"
    "SPS-Slot...: 2\r\n"
    "Description: Boiler house\r\n"
    "* EW4: Pressure;bar\r\n";

// Fixture for runs that share one temporary directory holding Plc1.txt; tests needing several
// independent runs build their own StartUp and Results per case instead.
class RunSequence : public ::testing::Test {
protected:
    // fake::reset comes first so the script and the call record start empty; the profile is then
    // written into the directory that profile names are resolved against.
    void SetUp() override {
        fake::reset();
        startup.base_directory = dir.path();
        // The retry's pause is not what these tests look at.
        startup.retry_pause_ms = 0;
        dir.write("Plc1.txt", profile);
    }
    // Runs with the fixture's start-up and results; handled errors still return 0, so outcomes are
    // checked through the rendered document, the fake's record and the trace.
    int run_with(const Lines& args) { return run::run_sensor(startup, results, args); }

    TempDir dir;
    run::StartUp startup;
    run::Results results;
};

// One run issues six items in a fixed order; with No=3 each of the four word windows asks for 6
// bytes from Strt=4, the two single items start at 0 with amount 1, and only the last item carries
// block number 10.
TEST_F(RunSequence, RequestsSixItemsAtTheStartAddress) {
    // Only the sixth item, the data block window, gets reply bytes; none are scripted for the
    // others.
    fake::script().item_bytes[5] = {0x00, 0x2A};
    EXPECT_EQ(run_with({"Plc1.txt", "DBase=10,Strt=4,No=3"}), 0);
    const auto& items = fake::record().items;
    ASSERT_EQ(items.size(), 6u);
    struct Expected {
        int area, word_len, db, start, amount;
    } expected[] = {{0x81, 0x02, 0, 4, 6}, {0x82, 0x02, 0, 4, 6}, {0x83, 0x02, 0, 4, 6},
                    {0x1D, 0x1D, 0, 0, 1}, {0x1C, 0x1C, 0, 0, 1}, {0x84, 0x02, 10, 4, 6}};
    // The item index is streamed into each failure so a mismatch names the item.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(items[i].Area, expected[i].area) << i;
        EXPECT_EQ(items[i].WordLen, expected[i].word_len) << i;
        EXPECT_EQ(items[i].DBNumber, expected[i].db) << i;
        EXPECT_EQ(items[i].Start, expected[i].start) << i;
        EXPECT_EQ(items[i].Amount, expected[i].amount) << i;
    }
}

// Each case must end with an error document and no client created: a count below 1 (even with the
// most negative int), an unknown or lower-case area word, OverView without ,Group=, or a selection
// with no comma all stop before connecting.
TEST_F(RunSequence, SelectionThatReadsNothingIsAnErrorWithoutConnecting) {
    struct Case {
        const char* selection;
        std::string_view format;
        std::string document;
    } cases[] = {
        {"Input,No=-1", "prtg",
         "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1010: Selection 'Input,No=-1' reads no word: give ,No= "
         "from 1 to 32</Text>\r\n\r\n</Prtg>\r\n"},
        {"Input,Strt=2147483647,No=-2147483648", "statistic",
         "Error 1010: Selection 'Input,Strt=2147483647,No=-2147483648' reads no word: give ,No= from 1 to 32\r\n"},
        {"Input,Strt=0,No=0", "context",
         "Error 1010: Selection 'Input,Strt=0,No=0' reads no word: give ,No= from 1 to 32\r\n"},
        {"OverView", "context",  // no ",Group=": no word either
         "Error 1010: Selection 'OverView' names no area: Input, Output, Merker, DBase=n or OverView, followed by "
         "its options\r\n"},
        {"OverView,No=0", "context",
         "Error 1010: Selection 'OverView,No=0' reads no word: OverView reads the word at ,Group=: write "
         "OverView,Group=address, e.g. OverView,Group=0\r\n"},
        {"Eingang,Strt=0,No=2", "prtg",
         "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1010: Selection 'Eingang,Strt=0,No=2' names no area: "
         "Input, Output, Merker, DBase=n or OverView, followed by its options</Text>\r\n\r\n</Prtg>\r\n"},
        {"input,Strt=0,No=2", "context",
         "Error 1010: Selection 'input,Strt=0,No=2' names no area: Input, Output, Merker, DBase=n or OverView, "
         "followed by its options\r\n"},
        {"Input", "context",  // no comma, so no area token
         "Error 1010: Selection 'Input' names no area: Input, Output, Merker, DBase=n or OverView, followed by its "
         "options\r\n"},
    };
    // Every case resets the fake and builds fresh start-up and results, so the creates count and
    // the document belong to that case alone.
    for (const Case& c : cases) {
        fake::reset();
        run::StartUp fresh;
        fresh.base_directory = dir.path();
        fresh.format = c.format;
        run::Results fresh_results;
        EXPECT_EQ(run::run_sensor(fresh, fresh_results, {"Plc1.txt", c.selection}), 0) << c.selection;
        EXPECT_EQ(rendered(fresh_results.document, c.format), c.document) << c.selection;
        EXPECT_EQ(fake::record().creates, 0) << c.selection;
    }
}

// Group=2097150 is read as a two-byte window; from 2097151 on, and for a negative group, the four
// word items go out with start 0 and amount 0, the trace logs DMP No Data three times and no
// EW2097150 channel appears.
TEST_F(RunSequence, WindowBeyondTheAddressableRangeIsNotRequested) {
    struct Case {
        const char* selection;
        int start, amount;
        bool channels;
    } cases[] = {
        {"OverView,Group=2097150", 2097150, 2, true},  // the last two addressable bytes
        {"OverView,Group=2097151", 0, 0, false},
        {"OverView,Group=2147483647", 0, 0, false},
        {"OverView,Group=-2", 0, 0, false},
    };
    for (const Case& c : cases) {
        fake::reset();
        // Items 3 and 4 get empty replies, the four word items two bytes each.
        fake::script().item_bytes = {{{0, 1}, {0, 2}, {0, 3}, {}, {}, {0, 4}}};
        run::StartUp fresh;
        fresh.base_directory = dir.path();
        run::Results fresh_results;
        // The trace checked below is read from Profiler.Trc after a run given Profiler.Prf.
        EXPECT_EQ(run::run_sensor(fresh, fresh_results, {"Plc1.txt", c.selection, "Profiler.Prf"}), 0);
        // Indices 3 and 4, the two single items, are skipped because their window does not follow
        // the group.
        for (int i : {0, 1, 2, 5}) {
            EXPECT_EQ(fake::record().items.at(i).Start, c.start) << c.selection;
            EXPECT_EQ(fake::record().items.at(i).Amount, c.amount) << c.selection;
        }
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        EXPECT_EQ(std::count(trace.begin(), trace.end(), "DMP No Data..."), c.channels ? 0 : 3) << c.selection;
        EXPECT_EQ(rendered(fresh_results.document).find("<Channel>EW2097150: </Channel>") != std::string::npos,
                  c.channels)
            << c.selection;
    }
}

// A failed multi-read still returns 0: the document keeps the error text but has no channels and
// no closing line, while disconnect and destroy each happen once and the trace ends on the read
// error, then the ending message.
TEST_F(RunSequence, FailedMultiReadLeavesOutChannelsAndClosingLineButDisconnects) {
    fake::script().multi_read_result = -1;
    EXPECT_EQ(run_with({"Plc1.txt", "Input,Strt=4,No=1", "Profiler.Prf"}), 0);
    EXPECT_EQ(rendered(results.document),
              "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>Multiread Vars: SPS Library Error (-1)</Text>\r\n\r\n"
              "\r\n</Prtg>\r\n\r\n");
    EXPECT_EQ(fake::calls_of("Cli_Disconnect"), 1);
    EXPECT_EQ(fake::record().destroys, 1);
    const Lines trace = trace_messages(dir.read("Profiler.Trc"));
    EXPECT_EQ(Lines(trace.end() - 2, trace.end()),
              (Lines{"SPS Multiread Vars --> SPS Library Error (-1)", "SPS Ending Connection..."}));
}

// Both scripted connection results fail, so the retry fails too (its pause is 0 from SetUp);
// without a connection there is no clock read, no read and no disconnect, yet the client is
// destroyed once and the trace still ends with the ending message.
TEST_F(RunSequence, FailedConnectionSkipsClockReadAndDisconnection) {
    fake::script().connect_to_results = {0x0002000D, 0x0002000D};
    startup.format = "statistic";
    EXPECT_EQ(run_with({"Plc1.txt", "Input,No=1", "Profiler.Prf"}), 0);
    EXPECT_EQ(rendered(results.document, "statistic"),
              "# Error: Unit Connection: SPS TCP : Connection refused\r\n\r\n");
    EXPECT_EQ(fake::calls_of("Cli_GetPlcDateTime"), 0);
    EXPECT_EQ(fake::calls_of("Cli_ReadMultiVars"), 0);
    EXPECT_EQ(fake::calls_of("Cli_Disconnect"), 0);
    EXPECT_EQ(fake::record().destroys, 1);
    EXPECT_EQ(trace_messages(dir.read("Profiler.Trc")).back(), "SPS Ending Connection...");
}

// A throwing clock read, in either format, gives the 1008 error without the usual footer, skips
// the read, and still disconnects and destroys the client once.
TEST_F(RunSequence, AbnormalClockFailureEndsTheDocumentWithoutFooter) {
    for (std::string_view format : {"prtg", "context"}) {
        fake::reset();
        fake::script().clock_throws = true;
        run::StartUp fresh;
        fresh.base_directory = dir.path();
        run::Results fresh_results;
        fresh.format = format;
        EXPECT_EQ(run::run_sensor(fresh, fresh_results, {"Plc1.txt", "Input,No=1"}), 0);
        EXPECT_EQ(rendered(fresh_results.document, format),
                  format == "prtg" ? "\r\n<Prtg>\r\n<Error>1</Error>\r\n"
                                     "<Text>Error 1008: SPS Date/Time failed...</Text>\r\n\r\n</Prtg>\r\n"
                                   : "# Error: Error 1008: SPS Date/Time failed...\r\n");
        EXPECT_EQ(fake::calls_of("Cli_ReadMultiVars"), 0);
        EXPECT_EQ(fake::calls_of("Cli_Disconnect"), 1);
        EXPECT_EQ(fake::record().destroys, 1);
    }
}

// A status of 0x00 and a failed status call both count as not in RUN, so CPU: Run shows 0, yet
// bytes 0x01 0x2C are still read and shown as 300 (1 * 256 + 44); only the remark after the
// description differs.
TEST_F(RunSequence, UnknownOrUnreadRunStateCountsAsNotRunAndTheValuesAreStillRead) {
    struct Case {
        int status_result;
        int status;
        const char* timed_line;
        const char* remark;
    } cases[] = {
        {0, 0x00, "Wrn CPU-Status unknown (0x00): counted as not in RUN, CPU: Run shows 0",
         "CPU state unknown: values may be frozen"},
        {0x0002000D, 0x08,
         "Wrn CPU-Status failed --> SPS TCP : Connection refused: the values are still read, CPU: Run shows 0",
         "CPU state not read: values may be frozen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timed_line);
        fake::reset();
        fake::script().status_result = c.status_result;
        fake::script().status = c.status;
        fake::script().item_bytes[0] = {0x01, 0x2C};
        // The fixture's start-up is reused with fresh results; the fake::reset above clears the
        // call record, so call positions are per case.
        run::Results fresh;
        startup.format = "context";
        EXPECT_EQ(run::run_sensor(startup, fresh, {"Plc1.txt", "Input,Strt=4,No=1,State", "Profiler.Prf"}), 0);
        EXPECT_EQ(rendered(fresh.document, "context"),
                  "ConText.EW4__Pressure 300, <EW4: Pressure (bar)>\r\nConText.CPU__Run 0, <CPU: Run (#)>\r\n"
                  "# (SPS) Boiler house: Word-Values for Input - " +
                      std::string(c.remark) + "\r\n\r\n");
        // Asked between the clock and the read.
        const Lines calls = fake::record().calls;
        // Index of the first recorded call starting with the prefix, or calls.size() when none
        // matches.
        const auto position = [&calls](const std::string& prefix) {
            return std::find_if(calls.begin(), calls.end(),
                                [&prefix](const std::string& call) { return call.rfind(prefix, 0) == 0; }) -
                   calls.begin();
        };
        EXPECT_LT(position("Cli_GetPlcDateTime"), position("Cli_GetPlcStatus"));
        EXPECT_LT(position("Cli_GetPlcStatus"), position("Cli_ReadMultiVars"));
        // Checks the read was found at all, since a missing call would return calls.size().
        EXPECT_LT(position("Cli_ReadMultiVars"), static_cast<long>(calls.size()));
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        EXPECT_NE(std::find(trace.begin(), trace.end(), c.timed_line), trace.end());
    }
}

// A profile with SPS-Type LOGO! leads to no clock read and no connection-type call, but the Merker
// read still goes out once.
TEST_F(RunSequence, LogoSkipsTheClockRead) {
    dir.write("Logo.txt",
              "IP-Addr....: 192.0.2.20\nSPS-Rack...: 0\nSPS-Slot...: 1\nSPS-Type...: LOGO!\n"
              "SPS-Local..: 02.00\nSPS-Remote.: 20.00\n");
    EXPECT_EQ(run_with({"Logo.txt", "Merker,Strt=0,No=1"}), 0);
    EXPECT_EQ(fake::calls_of("Cli_GetPlcDateTime"), 0);
    EXPECT_EQ(fake::calls_of("Cli_SetConnectionType"), 0);
    EXPECT_EQ(fake::calls_of("Cli_ReadMultiVars"), 1);
}

// The rack value keeps its trailing blank, '0 ', and fails to parse; the ParseFailure leaves
// run_sensor instead of becoming a document, before any client is created.
TEST_F(RunSequence, RackThatDoesNotParseEndsTheRunBeforeTheClientExists) {
    dir.write("Plc1.txt", "IP-Addr....: 192.0.2.10\nSPS-Rack...: 0 \nSPS-Slot...: 2\n");
    try {
        run_with({"Plc1.txt", "Input,No=1"});
        FAIL() << "no failure";
    } catch (const ParseFailure& failure) {
        EXPECT_EQ(failure.text(), "0 ");
    }
    EXPECT_EQ(fake::record().creates, 0);
    EXPECT_EQ(rendered(results.document), "");
}

// The profile is looked up before the selection's numbers, so No=eight never throws, and the
// document reports the missing file under its resolved path.
TEST_F(RunSequence, MissingProfileIsReportedBeforeAnyNumberOfTheLineIsRead) {
    EXPECT_EQ(run_with({"Gone.txt", "Input,No=eight"}), 0);
    EXPECT_EQ(rendered(results.document), "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1006: Profile " + dir.path() +
                                              "/Gone.txt missing...</Text>\r\n\r\n</Prtg>\r\n");
}

// Merker reads are requested as 8 bytes whatever the count; No=4 fits exactly, and only No=5,
// which needs 10 bytes, adds the warning.
TEST_F(RunSequence, MerkerWarningOnlyBeyondEightBytes) {
    struct Case {
        const char* selection;
        bool warned;
        const char* window;
    } cases[] = {
        {"Merker,Strt=0,No=4", false, "VAR xFrm=0,xCnt=8,xTyp=Merker"},
        {"Merker,Strt=0,No=5", true, "VAR xFrm=0,xCnt=8,xTyp=Merker"},
    };
    for (const Case& c : cases) {
        fake::reset();
        run::StartUp fresh;
        fresh.base_directory = dir.path();
        run::Results fresh_results;
        EXPECT_EQ(run::run_sensor(fresh, fresh_results, {"Plc1.txt", c.selection, "Profiler.Prf"}), 0);
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        const bool warned =
            std::find(trace.begin(), trace.end(), "Wrn Maximal 8 Bytes for Merkers supported !") != trace.end();
        EXPECT_EQ(warned, c.warned) << c.selection;
        EXPECT_NE(std::find(trace.begin(), trace.end(), c.window), trace.end()) << c.selection;
        EXPECT_EQ(fake::record().items.at(2).Amount, 8) << c.selection;
    }
}

// Help and version are recognised only as the sole argument and only in these exact spellings;
// with a second argument, or with --Help, the first word is taken as a profile name and the
// missing-profile error appears. No case creates a client.
TEST_F(RunSequence, HelpAndVersionAsTheOnlyArgument) {
    struct Case {
        std::vector<std::string> args;
        const char* begins;  // empty: no help, the profile is looked for
    } cases[] = {
        {{"--help"}, "usage: brimtoquel PROFILE SELECTION"},
        {{"-h"}, "usage: brimtoquel PROFILE SELECTION"},
        {{"/?"}, "usage: brimtoquel PROFILE SELECTION"},
        {{"--version"}, "brimtoquel 3.3 (18.01.24)\r\n"},
        {{"-V"}, "brimtoquel 3.3 (18.01.24)\r\n"},
        {{"--help", "Input,No=1"}, ""},
        {{"--Help"}, ""},
    };
    for (const Case& c : cases) {
        fake::reset();
        run::Results fresh;
        EXPECT_EQ(run::run_sensor(startup, fresh, c.args), 0) << c.args[0];
        // An empty begins marks the cases expected to fall through to the profile lookup.
        if (*c.begins) {
            EXPECT_EQ(rendered(fresh.document).rfind(c.begins, 0), 0u) << rendered(fresh.document);
        } else {
            EXPECT_NE(rendered(fresh.document).find("Error 1006: Profile "), std::string::npos)
                << rendered(fresh.document);
        }
        EXPECT_EQ(fake::record().creates, 0) << c.args[0];
    }
    // The help text must mention the other output modes, the OverView form, exit codes, the
    // working directory, the Merker limit, the listing limits and the profile section.
    run::Results help;
    run::run_sensor(startup, help, {"--help"});
    for (const char* part :
         {"brimtoquel-statistic", "brimtoquel-context", "OverView,Group=", "Exit codes:", "working directory",
          "Merker reads take at most 4 words (8 bytes)", "brimtoquel-statistic shows at most 10, brimtoquel at most 50",
          "see the section \"The profile\" of README.md"})
        EXPECT_NE(rendered(help.document).find(part), std::string::npos) << part;
}

// An absolute profile path ignores base_directory, both for a profile that exists and, in the
// error text, for one that does not.
TEST_F(RunSequence, AbsoluteProfilePathIsUsedAsGiven) {
    TempDir elsewhere;
    startup.base_directory = elsewhere.path();
    fake::script().item_bytes[0] = {0x01, 0x2C};
    EXPECT_EQ(run_with({dir.file("Plc1.txt"), "Input,Strt=4,No=1"}), 0);
    EXPECT_NE(rendered(results.document).find("<Channel>EW4: Pressure</Channel>"), std::string::npos)
        << rendered(results.document);
    run::Results missing;
    EXPECT_EQ(run::run_sensor(startup, missing, {dir.file("Gone.txt"), "Input,No=1"}), 0);
    EXPECT_NE(rendered(missing.document).find("Error 1006: Profile " + dir.file("Gone.txt") + " missing..."),
              std::string::npos);
}

}  // namespace
