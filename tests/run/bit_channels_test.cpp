// Bit lines ("* E0.3: Pump running") in a run: which channels they give and in
// which order, their value, name and unit, their settings, the format's
// channel caps, lines that stay comments, and the run ending on a bad bit
// address with its line and part named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "plan/channel_plan.h"
#include "run/controller_steps.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "text/failure.h"
#include "values/value_text.h"

namespace {

const std::string head = "IP-Addr....: 127.0.0.1\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Boiler house\r\n";

// Appends each given line with its CRLF after the header, in the given order, so a test controls
// both the line order and the line numbers.
std::string profile_of(const std::vector<std::string>& lines) {
    std::string text = head;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The document of a run of the selection over the profile lines, every area
// of the read answering with the first of bytes.
document::Document run_lines(const std::string& selection_text, const std::vector<std::string>& lines,
                             const std::vector<std::uint8_t>& bytes, std::string_view format = "prtg") {
    // The parameter line is the profile file name followed by the selection text; the selection
    // then decides which profile lines read_profile_text looks at.
    const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt " + selection_text);
    const profile::Profile profile = profile::read_profile_text(profile_of(lines), selection);
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    fake::reset();
    // Each area answers with only as many bytes as the plan requests, cut to the bytes given. The
    // bytes stand for the window from its start, so with Strt=2,No=1 the two bytes 01 2C are E2
    // and E3, giving E2.0 = 1 and E3.7 = 0.
    const auto asked = static_cast<std::size_t>(std::min<std::int64_t>(plan.request_bytes, bytes.size()));
    // The same bytes go to all four items, so one call serves inputs, outputs, merkers, data
    // blocks and the overview alike.
    for (const plc::Item item : {plc::Inputs, plc::Outputs, plc::Merkers, plc::DataBlock})
        fake::script().item_bytes[item].assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(asked));
    run::StartUp startup;
    startup.format = format;
    run::Results results;
    plc::Client client;
    client.create();
    // The document is opened before the run and closed with the text "done" after it, so the
    // rendered outputs end with that closing text.
    document::open_document(results.document);
    run::read_and_show({startup, selection, profile, plan}, client, results);
    document::add_closing_text(results.document, "done");
    document::end_document(results.document);
    return std::move(results.document);
}

// Each channel as "name = value (unit)".
std::vector<std::string> channels(const document::Document& doc) {
    // Keeps only the Channel entries, in document order; get_if skips the closing text and any
    // other kind of entry.
    std::vector<std::string> out;
    for (const document::Entry& entry : doc.entries)
        if (const auto* c = std::get_if<document::Channel>(&entry))
            out.push_back(c->name + " = " + document::shown_text(*c) + " (" + c->unit + ")");
    return out;
}

// Bytes 0 to 7: 01 2C, A5 80, 00 00 00 2A.
const std::vector<std::uint8_t> bytes{0x01, 0x2C, 0xA5, 0x80, 0x00, 0x00, 0x00, 0x2A};

// With the shared bytes, EW0 = 0x012C = 300 and EW2 as Word = 0xA580 = 42368. A bit is bit n of
// its byte counted from the least significant one: byte 2 = 0xA5 gives E2.0 = 1 and E2.5 = 1, and
// byte 3 = 0x80 gives E3.7 = 1. Each bit follows the value whose bytes hold it, so E0.2 comes
// right after EW0 whatever order the lines are in.
TEST(BitChannels, ProfileLinesGiveChannelsInAddressOrder) {
    struct Case {
        const char* what;
        std::string selection;
        std::vector<std::string> lines;
        std::vector<std::string> expected;
    } cases[] = {
        {"bits after the word that holds them, bytes ascending and bits 0 to 7, whatever the lines' order",
         "Input,Strt=0,No=2",
         {"* E3.7: Fault", "* EW2: Status;;Word", "* E2.5: Door", "* E2.0: Pump running", "* E0.2: Low", "* EW0: T"},
         {"EW0: T = 300 (Int)", "E0.2: Low = 0 (Bool)", "EW2: Status = 42368 ()", "E2.0: Pump running = 1 (Bool)",
          "E2.5: Door = 1 (Bool)", "E3.7: Fault = 1 (Bool)"}},
        {"a word with bits and no word line shows only its bits; one without any line shows as before",
         "Input,Strt=0,No=3",
         {"* E2.1: Burner on", "* E3.0: Spare"},
         {"EW0:  = 300 (Int)", "E2.1: Burner on = 0 (Bool)", "E3.0: Spare = 0 (Bool)", "EW4:  = 0 (Int)"}},
        {"a word line with an empty name still shows its word",
         "Input,Strt=0,No=1",
         {"* EW0:", "* E0.0: Bit"},
         {"EW0:  = 300 (Int)", "E0.0: Bit = 1 (Bool)"}},
        {"the bits of the second half of a 32-bit value follow the value",
         "Input,Strt=0,No=4",
         {"* E6.1: Late", "* EW0: Total;;DInt", "* E2.7: High", "* E0.0: First", "* EW4: Next"},
         {"EW0: Total = 19703168 ()", "E0.0: First = 1 (Bool)", "E2.7: High = 1 (Bool)", "EW4: Next = 0 (Int)",
          "E6.1: Late = 0 (Bool)"}},
        {"a 64-bit value likewise",
         "Input,Strt=0,No=4",
         {"* EW0: Energy;kWh;LInt", "* E7.5: Last", "* E1.2: Second byte"},
         {"EW0: Energy = 84624462187593770 (kWh)", "E1.2: Second byte = 1 (Bool)", "E7.5: Last = 1 (Bool)"}},
        {"under a type override a value without its line shows only its bits",
         "Input,Strt=0,No=4,DInt",
         {"* E2.7: High", "* EW4: Total"},
         {"E2.7: High = 1 (Bool)", "EW4: Total = 42 (DInt)"}},
        {"the window's bits only",
         "Input,Strt=2,No=1",
         {"* E0.2: Before", "* E2.0: In", "* E3.7: In too", "* E4.0: After"},
         {"E2.0: In = 1 (Bool)", "E3.7: In too = 0 (Bool)"}},
        {"merkers: the bits within the 8 bytes read",
         "Merker,Strt=0,No=6",
         {"* M7.1: Read", "* M8.0: Beyond the limit", "* M11.7: Beyond too"},
         {"MW0:  = 300 (Int)", "MW2:  = -23168 (Int)", "MW4:  = 0 (Int)", "M7.1: Read = 1 (Bool)"}},
        {"outputs, and the lines of other areas pass by",
         "Output,Strt=0,No=1",
         {"* A1.3: Valve open", "* E0.3: Input", "* M0.3: Merker", "* DB1.DBX0.3: Block"},
         {"A1.3: Valve open = 1 (Bool)"}},
        {"a data block's bits, of its own block only",
         "DBase=10,Strt=0,No=1",
         {"* DB10.DBX1.5: Mode bit", "* DB11.DBX1.0: Other block", "* DB10.DBW0: Mode"},
         {"DB10.DBW0: Mode = 300 (Int)", "DB10.DBX1.5: Mode bit = 1 (Bool)"}},
        {"the overview shows its three words",
         "OverView,Group=0",
         {"* E0.2: Low", "* A0.2: Low", "* M0.2: Low"},
         {"EW0:  = 300 (Int)", "AW0:  = 300 (Int)", "MW0:  = 300 (Int)"}},
        {"units: given, empty, none; name and unit as a word line cuts them",
         "Input,Strt=0,No=1",
         {"* E1.5: Mixed;on/off;x;y", "* E0.0: Low;state", "* E1.3: Given;;error<1", "* E1.0: Plain"},
         {"E0.0: Low = 1 (state)", "E1.0: Plain = 0 (Bool)", "E1.3: Given = 1 (Bool)", "E1.5: Mixed = 1 (on/off)"}},
        {"a later line for the same bit replaces the earlier one",
         "Input,Strt=0,No=1",
         {"* E0.0: First;;decimals=2", "* E0.0: Second"},
         {"E0.0: Second = 1 (Bool)"}},
    };
    // In the 32-bit case EW0 reads 01 2C A5 80 as 0x012CA580 = 19703168, and E2.7 = 1 lies in its
    // second half. In the merker case No=6 is cut to 8 bytes, so M7.1 = 1 (byte 7 = 0x2A) shows
    // while M8.0 and M11.7 drop out, and MW2 read as Int is -23168.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole ordered list is compared, so a missing, extra or misplaced channel fails the
        // case.
        EXPECT_EQ(channels(run_lines(c.selection, c.lines, bytes)), c.expected);
    }
}

// Plan offsets count from the window's start: with Strt=4 the bit E7.2 is planned at 3.2. E9.0 at
// 5.0 lies in the second half of the REAL at EW6 (bytes 6 to 9). The request stays at the window's
// 6 bytes because that REAL ends exactly at the window's end.
TEST(BitChannels, PlanDecodesEachBitFromItsByteAndLeavesTheRequestAsItIs) {
    struct Case {
        const char* what;
        std::string selection;
        std::vector<std::string> lines;
        std::vector<std::string> planned;  // "name @offset" for a value, "name @offset.bit" for a bit
        std::int64_t request_bytes;
    } cases[] = {
        {"bits of a word, of both halves of a REAL",
         "Input,Strt=4,No=3",
         {"* E9.0: c", "* EW6: T;;Real", "* E4.1: a", "* E7.2: b"},
         {"E4.1: a @0.1", "EW6: T @2", "E7.2: b @3.2", "E9.0: c @5.0"},
         6},
        {"a wide last value asks for more bytes; its bits beyond the window stay out",
         "Input,Strt=0,No=1",
         {"* EW0: E;;LReal", "* E1.7: in", "* E2.0: beyond"},
         {"EW0: E @0", "E1.7: in @1.7"},
         8},
        {"merkers: a bit past the 8 bytes stays out though the last value's read reaches it",
         "Merker,Strt=0,No=5",
         {"* MW6: Count;;DInt", "* M8.0: Something"},
         {"MW0:  @0", "MW2:  @2", "MW4:  @4", "MW6: Count @6"},
         10},
        {"a data block's bit addresses", "DBase=3,Strt=10,No=1", {"* DB3.DBX11.6: m"}, {"DB3.DBX11.6: m @1.6"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt " + c.selection);
        const plan::ChannelPlan plan =
            plan::plan_channels(selection, profile::read_profile_text(profile_of(c.lines), selection));
        std::vector<std::string> planned;
        for (const plan::PlannedChannel& channel : plan.areas.at(0).channels)
            planned.push_back(channel.name + " @" + std::to_string(channel.offset) +
                              (channel.bit < 0 ? "" : "." + std::to_string(channel.bit)));
        EXPECT_EQ(planned, c.planned);
        // In the merker case the window is cut to 8 bytes, yet the DInt at MW6 needs bytes 6 to 9,
        // so the request grows to 10 while M8.0 stays out.
        EXPECT_EQ(plan.request_bytes, c.request_bytes);
    }
}

// Both bits come from byte 2 = 0xA5: E2.0 = 1 and E2.1 = 0. A bit line without a unit gets Bool in
// every format, and error<1 becomes LimitMinError in the XML and the "1:" range in the plugin.
TEST(BitChannels, BitLineInEveryFormat) {
    const std::vector<std::string> lines{"* E2.0: Pump running", "* E2.1: Burner on;;error<1"};
    const document::Document doc = run_lines("Input,Strt=2,No=1", lines, bytes);
    EXPECT_EQ(rendered(doc),
              "\r\n<Prtg>\r\n"
              "\r\n<Result><Channel>E2.0: Pump running</Channel>\r\n<Unit>Custom</Unit>\r\n"
              "<CustomUnit>Bool</CustomUnit>\r\n<Value>1</Value></Result>\r\n"
              "\r\n<Result><Channel>E2.1: Burner on</Channel>\r\n<Unit>Custom</Unit>\r\n"
              "<CustomUnit>Bool</CustomUnit>\r\n<LimitMode>1</LimitMode>\r\n<LimitMinError>1</LimitMinError>\r\n"
              "<Value>0</Value></Result>\r\n"
              "\r\n<Text>done</Text>\r\n\r\n</Prtg>\r\n\r\n");
    EXPECT_EQ(rendered(doc, "statistic"),
              "Message.E2.0: Pump running: E2.0: Pump running (Bool)\r\nStatistic.E2.0: Pump running: 1\r\n\r\n"
              "Message.E2.1: Burner on: E2.1: Burner on (Bool)\r\nStatistic.E2.1: Burner on: 0\r\n\r\n"
              "# done\r\n\r\n");
    // Context keys each channel by its name with ':' and ' ' turned into '_', so "E2.0: Pump
    // running" becomes "E2.0__Pump_running".
    EXPECT_EQ(rendered(doc, "context"),
              "ConText.E2.0__Pump_running 1, <E2.0: Pump running (Bool)>\r\n"
              "ConText.E2.1__Burner_on 0, <E2.1: Burner on (Bool)>\r\n# done\r\n\r\n");
    // The plugin: 0 and 1 as the range; the bit at 0 is below its error limit.
    EXPECT_EQ(rendered(doc, "plugin"),
              "S7 CRITICAL - done | 'E2.0: Pump running [Bool]'=1;;;0;1 'E2.1: Burner on [Bool]'=0;;1:;0;1\n"
              "E2.1: Burner on = 0 Bool (error below 1)\n");
}

// In the first case warn>0 becomes LimitMaxWarning 0 and the plugin's "~:0" range, next to the
// bit's 0 to 1 range. In the second, scale maps raw 1 from 0..1 onto 0..100, giving 100 with the
// unit %.
TEST(BitChannels, SettingsOnABitLine) {
    struct Case {
        std::string line;
        std::string xml;   // from the unit on
        std::string perf;  // the plugin's performance data
    } cases[] = {
        {"* E2.0: Fault;;warn>0;lookup=fault.states",
         "<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n<LimitMode>1</LimitMode>\r\n"
         "<LimitMaxWarning>0</LimitMaxWarning>\r\n<ValueLookup>fault.states</ValueLookup>\r\n<Value>1</Value>",
         "'E2.0: Fault [Bool]'=1;~:0;;0;1"},
        // Scaled, a bit is a number like any other: no 0 to 1 range.
        {"* E2.0: Open;%;scale=0,1,0,100;decimals=0",
         "<Unit>Custom</Unit>\r\n<CustomUnit>%</CustomUnit>\r\n<DecimalMode>All</DecimalMode>\r\n<Value>100</Value>",
         "'E2.0: Open'=100%;;;;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const document::Document doc = run_lines("Input,Strt=2,No=1", {c.line}, bytes);
        const std::string xml = rendered(doc);
        // The match runs from the end of the channel name to the end of its Result, so the
        // elements must come in exactly this order with nothing else between them.
        EXPECT_NE(xml.find("</Channel>\r\n" + c.xml + "</Result>"), std::string::npos) << xml;
        const std::string plugin = rendered(doc, "plugin");
        EXPECT_NE(plugin.find(" | " + c.perf + "\n"), std::string::npos) << plugin;
    }
}

TEST(BitChannels, ChannelsPastTheFormatsLimitAreLeftOutAndTraced) {
    // Every bit of 16 bytes: 128 channels, no word among them.
    std::vector<std::string> lines;
    for (int byte = 0; byte < 16; ++byte)
        for (int bit = 0; bit < 8; ++bit)
            lines.push_back("* E" + std::to_string(byte) + "." + std::to_string(bit) + ":");
    // Channel i is E(i/8).(i%8). PRTG's cap of 50 therefore ends at channel 49 = E6.1 and leaves
    // 78 out, and Statistic's cap of 10 ends at channel 9 = E1.1 and leaves 118 out. Context shows
    // all of them, so its trace ends with the byte dump and not with a warning.
    struct Case {
        std::string_view format;
        const char* last_shown;
        const char* first_left_out;  // nullptr: none
        const char* warning;         // the trace's last line
    } cases[] = {
        {"prtg", "<Channel>E6.1: </Channel>", "<Channel>E6.2: </Channel>",
         "Wrn 78 channels left out: the document shows at most 50"},
        {"statistic", "Statistic.E1.1: : 0",
         "Statistic.E1.2: ", "Wrn 118 channels left out: the document shows at most 10"},
        {"context", "ConText.E15.7__ 0,", nullptr, "DMP 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        fake::reset();
        // Only inputs are scripted, with 16 zero bytes to match No=8, so every bit reads 0.
        fake::script().item_bytes[plc::Inputs] = std::vector<std::uint8_t>(16, 0);
        TempDir dir;
        run::StartUp startup;
        startup.format = c.format;
        run::Results results;
        // The trace is written to a file in a temporary directory; the ASSERT stops the case if it
        // cannot be opened, because the last check reads that file.
        ASSERT_TRUE(trace::open_trace_log(results.trace, dir.file("Profiler.Trc")));
        const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt Input,Strt=0,No=8");
        const profile::Profile profile = profile::read_profile_text(profile_of(lines), selection);
        const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
        plc::Client client;
        client.create();
        run::read_and_show({startup, selection, profile, plan}, client, results);
        trace::close_trace_log(results.trace);
        // The document holds all 128 channels; only the rendering leaves some out.
        EXPECT_EQ(channels(results.document).size(), 128u);
        const std::string out = rendered(results.document, c.format);
        EXPECT_NE(out.find(c.last_shown), std::string::npos);
        if (c.first_left_out) {
            EXPECT_EQ(out.find(c.first_left_out), std::string::npos);
        }
        EXPECT_EQ(trace_messages(dir.read("Profiler.Trc")).back(), c.warning);
    }
}

TEST(BitChannels, BadBitAddressEndsTheRunNamingLineAndPart) {
    struct Case {
        std::string line;
        std::string failure;
    } cases[] = {
        {"* E0.8: Pump", "not a bit address: 'E0.8' (profile line 6, bit outside 0 to 7)"},
        {"* E0.-1: Pump", "not a bit address: 'E0.-1' (profile line 6, bit outside 0 to 7)"},
        {"* E0.: Pump", "not a bit address: 'E0.' (profile line 6, a bit number that does not parse)"},
        {"* E0.x: Pump", "not a bit address: 'E0.x' (profile line 6, a bit number that does not parse)"},
        {"* E0.3 : Pump", "not a bit address: 'E0.3 ' (profile line 6, a bit number that does not parse)"},
        {"* E0.3.1: Pump", "not a bit address: 'E0.3.1' (profile line 6, a bit number that does not parse)"},
        {"* E0.3 Pump running",
         "not a bit address: 'E0.3 Pump running' (profile line 6, a bit number that does not "
         "parse)"},
        {"* E99999999999.1: Pump",
         "not a bit address: 'E99999999999.1' (profile line 6, a byte address that does not parse)"},
        // As a word line's address, also outside the window.
        {"* E40.9: Pump", "not a bit address: 'E40.9' (profile line 6, bit outside 0 to 7)"},
        {"* DB10.DBX2.8: Pump", "not a bit address: 'DB10.DBX2.8' (profile line 6, bit outside 0 to 7)"},
        // Settings as on a word line.
        {"* E0.3: Pump;;error<x", "not a setting: 'error<x' (profile line 6, a number that does not parse)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A data-block line is only read under a selection of its own block, so those lines run
        // under DBase=10 and all the others under Input.
        const std::string area = c.line.starts_with("* DB") ? "DBase=10" : "Input";
        const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt " + area + ",Strt=0,No=2");
        try {
            profile::read_profile_text(profile_of({"* EW0: Good", c.line}), selection);
            // Reaching this line means read_profile_text returned normally, which counts as a
            // failure of the case.
            ADD_FAILURE() << "no failure";
        } catch (const ParseFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), c.failure);
        }
    }
    // Not read: the lines of other areas, and an overview's.
    const std::string bad = profile_of({"* E0.8: x", "* M0.: x", "* DB1.DBX0.8: x"});
    // E0.8 and DB1.DBX0.8 are invalid, but neither an Output selection nor the overview reads
    // those lines, so nothing is thrown.
    for (const char* selection : {"Plc1.txt Output,Strt=0,No=1", "Plc1.txt OverView,Group=0"})
        EXPECT_NO_THROW(profile::read_profile_text(bad, selection::interpret_parameter_line(selection))) << selection;
    // A data-block bit line of another block in the window is passed over, as a word line is.
    EXPECT_NO_THROW(profile::read_profile_text(profile_of({"* DB1.DBX0.3: x"}),
                                               selection::interpret_parameter_line("Plc1.txt DBase=2,Strt=0,No=1")));
}

TEST(BitChannels, LinesThatAreNoBitLinesStayComments) {
    // Neither digits and a dot after the area letter: passed over as before.
    const std::vector<std::string> comments{"* E1 and E2: the burner's inputs",
                                            "* E 0.3: blank before the byte",
                                            "* Ex.3: letter",
                                            "* E12: no dot",
                                            "* E$1.3: hexadecimal",
                                            "* EB0.3: byte",
                                            "* DB10.DBB2.1: a byte item"};
    // The channels with these lines must equal the channels with no lines at all, so none of them
    // adds, names or hides a channel. The data-block selection is the one that covers
    // "DB10.DBB2.1".
    for (const char* selection : {"Input,Strt=0,No=2", "DBase=10,Strt=0,No=2"}) {
        SCOPED_TRACE(selection);
        EXPECT_EQ(channels(run_lines(selection, comments, bytes)), channels(run_lines(selection, {}, bytes)));
    }
}

}  // namespace
