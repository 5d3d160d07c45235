// The selection "Lines": whole runs of the three sensor programs and the
// monitoring plugin against the simulator. Every document byte for byte; the
// items and requests the trace shows, on a controller with a PDU of 480 and
// of 240 bytes; a refused item naming its profile lines; tags; and the
// selection's errors (loopback 127.0.0.143-149 and 194-199).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Texts = std::vector<std::string>;
using Documents = std::array<std::string, 4>;

// The order xml, statistic, context, plugin is the order of every Documents array: expect_four
// pairs programs[i] with expected[i], and the refusal test builds expected[i] from programs[i].
const Program* const programs[] = {&xml_program, &statistic_program, &context_program, &plugin_program};

// Each test asks for its own index, 0 to 5. That way every served simulator, and the address where
// nothing listens, has an address no other test uses.
std::string at(int index) { return loopback::address(loopback::lines, index); }

std::string profile_with(const std::string& address, const Texts& lines) {
    std::string text;
    // Each line gets "\r\n" after it, the last one too, so {"* EW0: A", "* MW2: B"} becomes "*
    // EW0: A\r\n* MW2: B\r\n" before controller_profile wraps it for the given address.
    for (const std::string& line : lines) text.append(line).append("\r\n");
    return controller_profile(address, text);
}

// Inputs: 300, 0x0123, -2, 7, then a status word 05 80 at EB10. Outputs: 1,
// 1000, and 34 at AW34. Merkers: 4660, -1, and 35 at MW35. Data blocks 10
// (42, 592), 20 (REAL 21.5 and 3.25), 30 (LREAL 123456.789).
sim::Memory plant() {
    // Words are big-endian: EB2 and EB3 hold 01 23, so EW2 reads 291, and the first test's
    // scale=0,1000,0,100 turns it into 29.1. In EB10 and EB11, 05 and 80 set bit 0 of byte 10 and
    // bit 7 of byte 11, which E10.0 and E11.7 read as 1.
    return memory_of({"EB0=01 2C 01 23 FF FE 00 07", "EB10=05 80", "AB0=00 01 03 E8", "AB34=00 22", "MB0=12 34 FF FF",
                      "MB35=00 23", "DB10.DBB0=00 2A 02 50", "DB20.DBB0=41 AC 00 00 40 50 00 00",
                      "DB30.DBB0=40 FE 24 0C 9F BE 76 C9"});
}

// What the notes of a run are: warnings the document does not hold, or the
// document's own error again.
enum class Notes { Warnings, DocumentsError };

// Runs the four programs in dir with args: each must print its document, and
// a sensor program write each note, after its name, on standard error. The
// plugin writes nothing there (Icinga 2 would show it before the status
// line): a warning closes its long output instead. A sensor program exits
// with exit_code, the plugin with plugin_exit_code.
void expect_four(const TempDir& dir, const Texts& args, const Documents& expected, const Texts& notes = {},
                 int exit_code = 0, int plugin_exit_code = 0, Notes kind = Notes::Warnings) {
    // The index i ties each program to its document: expected[0] is the XML one, expected[3] the
    // plugin's.
    for (std::size_t i = 0; i < 4; ++i) {
        const Program& program = *programs[i];
        SCOPED_TRACE(program.name);
        // Each program is started anew in dir with the same arguments, so a profile written just
        // before reaches all four runs alike.
        const ProcessResult r = run_in(dir, program, args);
        const bool plugin = &program == &plugin_program;
        // The expected output starts as the given document and standard error as empty; the notes
        // loop below adds to one or the other.
        std::string out = expected[i], err;
        for (const std::string& note : notes) {
            // A sensor program must write each note as "<program>: note\r\n". With
            // Notes::DocumentsError the plugin's document already holds the error, so nothing is
            // added for it. With Warnings each note closes the plugin's output on its own line,
            // ending in a bare "\n".
            if (!plugin)
                err.append(program.program).append(": ").append(note).append("\r\n");
            else if (kind == Notes::Warnings)
                out.append(note).append("\n");
        }
        EXPECT_EQ(r.out, out);
        EXPECT_EQ(r.err, err);
        // Exit codes are expected separately because a refused item or a failed selection leaves
        // the sensor programs at 0 or 1 while the plugin reports UNKNOWN as 3.
        EXPECT_EQ(r.exit_code, &program == &plugin_program ? plugin_exit_code : exit_code);
    }
}

Texts trace_lines(const TempDir& dir, const std::string& prefix) {
    Texts lines;
    for (const std::string& line : trace_messages(dir.read("Profiler.Trc")))
        if (line.rfind(prefix, 0) == 0) lines.push_back(line);
    return lines;
}

TEST(Lines, EveryProgramShowsEachLineInTheOrderOfTheProfile) {
    // In the first case nine lines make six items. EW0, EW2, E10.0 and E11.7 all fall within input
    // bytes 0 to 11, with gaps of at most 6 bytes, so they join into Input 0..11. Each other area
    // and each data block gets one item of its own.
    struct Case {
        const char* what;
        Texts lines;
        Texts requests;  // the trace's VAR lines
        Documents expected;
    } cases[] = {
        {"areas mixed: inputs with bits of a status word, outputs, merkers, three data blocks, REAL and LREAL",
         {"* EW0: Pressure;bar", "* EW2: Level;%;Int;scale=0,1000,0,100;decimals=1", "* AW2: Valve;%", "* MW2: Minus",
          "* E10.0: Pump", "* E11.7: Fault", "* DB10.DBW2: Setpoint;degC", "* DB20.DBW0: Temp;degC;Real",
          "* DB30.DBW0: Energy;kWh;LReal"},
         {"VAR Lines: 6 Items in 1 Request",
          "VAR Request 1: Input 0..11, Output 2..3, Merker 2..3, DB10 2..3, DB20 0..3, DB30 0..7"},
         {"\r\n<Prtg>\r\n"
          "\r\n<Result><Channel>EW0: Pressure</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>bar</CustomUnit>\r\n"
          "<Value>300</Value></Result>\r\n"
          "\r\n<Result><Channel>EW2: Level</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>%</CustomUnit>\r\n"
          "<Float>1</Float>\r\n<DecimalMode>All</DecimalMode>\r\n<Value>29.1</Value></Result>\r\n"
          "\r\n<Result><Channel>AW2: Valve</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>%</CustomUnit>\r\n"
          "<Value>1000</Value></Result>\r\n"
          "\r\n<Result><Channel>MW2: Minus</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
          "<Value>-1</Value></Result>\r\n"
          "\r\n<Result><Channel>E10.0: Pump</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
          "<Value>1</Value></Result>\r\n"
          "\r\n<Result><Channel>E11.7: Fault</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
          "<Value>1</Value></Result>\r\n"
          "\r\n<Result><Channel>DB10.DBW2: Setpoint</Channel>\r\n<Unit>Custom</Unit>\r\n"
          "<CustomUnit>degC</CustomUnit>\r\n<Value>592</Value></Result>\r\n"
          "\r\n<Result><Channel>DB20.DBW0: Temp</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>degC</CustomUnit>\r\n"
          "<Float>1</Float>\r\n<Value>21.5</Value></Result>\r\n"
          "\r\n<Result><Channel>DB30.DBW0: Energy</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>kWh</CustomUnit>\r\n"
          "<Float>1</Float>\r\n<Value>123456.789</Value></Result>\r\n"
          "\r\n<Text>(SPS) Boiler house: Word-Values for Lines</Text>\r\n\r\n</Prtg>\r\n\r\n",
          "Message.EW0: Pressure: EW0: Pressure (bar)\r\nStatistic.EW0: Pressure: 300\r\n\r\n"
          "Message.EW2: Level: EW2: Level (%)\r\nStatistic.EW2: Level: 29.1\r\n\r\n"
          "Message.AW2: Valve: AW2: Valve (%)\r\nStatistic.AW2: Valve: 1000\r\n\r\n"
          "Message.MW2: Minus: MW2: Minus (Int)\r\nStatistic.MW2: Minus: -1\r\n\r\n"
          "Message.E10.0: Pump: E10.0: Pump (Bool)\r\nStatistic.E10.0: Pump: 1\r\n\r\n"
          "Message.E11.7: Fault: E11.7: Fault (Bool)\r\nStatistic.E11.7: Fault: 1\r\n\r\n"
          "Message.DB10.DBW2: Setpoint: DB10.DBW2: Setpoint (degC)\r\nStatistic.DB10.DBW2: Setpoint: 592\r\n\r\n"
          "Message.DB20.DBW0: Temp: DB20.DBW0: Temp (degC)\r\nStatistic.DB20.DBW0: Temp: 21.5\r\n\r\n"
          "Message.DB30.DBW0: Energy: DB30.DBW0: Energy (kWh)\r\nStatistic.DB30.DBW0: Energy: 123456.789\r\n\r\n"
          "# (SPS) Boiler house: Word-Values for Lines\r\n\r\n",
          "ConText.EW0__Pressure 300, <EW0: Pressure (bar)>\r\n"
          "ConText.EW2__Level 29.1, <EW2: Level (%)>\r\n"
          "ConText.AW2__Valve 1000, <AW2: Valve (%)>\r\n"
          "ConText.MW2__Minus -1, <MW2: Minus (Int)>\r\n"
          "ConText.E10.0__Pump 1, <E10.0: Pump (Bool)>\r\n"
          "ConText.E11.7__Fault 1, <E11.7: Fault (Bool)>\r\n"
          "ConText.DB10.DBW2__Setpoint 592, <DB10.DBW2: Setpoint (degC)>\r\n"
          "ConText.DB20.DBW0__Temp 21.5, <DB20.DBW0: Temp (degC)>\r\n"
          "ConText.DB30.DBW0__Energy 123456.789, <DB30.DBW0: Energy (kWh)>\r\n"
          "# (SPS) Boiler house: Word-Values for Lines\r\n\r\n",
          "S7 OK - (SPS) Boiler house: Word-Values for Lines | 'EW0: Pressure [bar]'=300;;;; 'EW2: Level'=29.1%;;;; "
          "'AW2: Valve'=1000%;;;; 'MW2: Minus [Int]'=-1;;;; 'E10.0: Pump [Bool]'=1;;;0;1 "
          "'E11.7: Fault [Bool]'=1;;;0;1 'DB10.DBW2: Setpoint [degC]'=592;;;; 'DB20.DBW0: Temp [degC]'=21.5;;;; "
          "'DB30.DBW0: Energy [kWh]'=123456.789;;;;\n"}},
        // Bytes 2 to 33 lie between AW0 and AW34: 32, one item. Between MW0
        // and MW35: 33, two items.
        {"a gap of 32 bytes joins, one of 33 does not",
         {"* AW0: Near", "* AW34: Far", "* MW0: Near", "* MW35: Far"},
         {"VAR Lines: 3 Items in 1 Request", "VAR Request 1: Output 0..35, Merker 0..1, Merker 35..36"},
         {"\r\n<Prtg>\r\n"
          "\r\n<Result><Channel>AW0: Near</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
          "<Value>1</Value></Result>\r\n"
          "\r\n<Result><Channel>AW34: Far</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
          "<Value>34</Value></Result>\r\n"
          "\r\n<Result><Channel>MW0: Near</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
          "<Value>4660</Value></Result>\r\n"
          "\r\n<Result><Channel>MW35: Far</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
          "<Value>35</Value></Result>\r\n"
          "\r\n<Text>(SPS) Boiler house: Word-Values for Lines</Text>\r\n\r\n</Prtg>\r\n\r\n",
          "Message.AW0: Near: AW0: Near (Int)\r\nStatistic.AW0: Near: 1\r\n\r\n"
          "Message.AW34: Far: AW34: Far (Int)\r\nStatistic.AW34: Far: 34\r\n\r\n"
          "Message.MW0: Near: MW0: Near (Int)\r\nStatistic.MW0: Near: 4660\r\n\r\n"
          "Message.MW35: Far: MW35: Far (Int)\r\nStatistic.MW35: Far: 35\r\n\r\n"
          "# (SPS) Boiler house: Word-Values for Lines\r\n\r\n",
          "ConText.AW0__Near 1, <AW0: Near (Int)>\r\nConText.AW34__Far 34, <AW34: Far (Int)>\r\n"
          "ConText.MW0__Near 4660, <MW0: Near (Int)>\r\nConText.MW35__Far 35, <MW35: Far (Int)>\r\n"
          "# (SPS) Boiler house: Word-Values for Lines\r\n\r\n",
          "S7 OK - (SPS) Boiler house: Word-Values for Lines | 'AW0: Near [Int]'=1;;;; 'AW34: Far [Int]'=34;;;; "
          "'MW0: Near [Int]'=4660;;;; 'MW35: Far [Int]'=35;;;;\n"}},
    };
    // One simulator and one TempDir serve both cases. Each case rewrites Plc1.txt before its runs,
    // so the second case reads only its own lines.
    const std::string address = at(0);
    ServedSimulator served(address, plant());
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Plc1.txt", profile_with(address, c.lines));
        // No notes and exit code 0 for all four: these lines must raise no warning.
        expect_four(dir, {"Plc1.txt", "Lines"}, c.expected);
        // The same run traced: one connection, one clock read, one read.
        const ProcessResult traced = run_in(dir, context_program, {"Plc1.txt", "Lines", "Profiler.Prf"});
        // Profiler.Prf as third argument turns on the trace without changing the document: the
        // context program must print expected[2] byte for byte again.
        EXPECT_EQ(traced.out, c.expected[2]);
        EXPECT_EQ(trace_lines(dir, "VAR "), c.requests);
        EXPECT_EQ(trace_lines(dir, "SPS Connected: ").size(), 1u);
        EXPECT_EQ(trace_lines(dir, "PDU Date/Time: ").size(), 1u);
        // The whole read is one multiread traced as OK; a second read or a failed one would change
        // this list.
        EXPECT_EQ(trace_lines(dir, "SPS Multiread Vars"), Texts{"SPS Multiread Vars: OK"});
    }
}

// Data block 50 holding k + 1 in its word 40 x k, k from 0 to 20: 21 lines
// too far apart to share an item. Data blocks 60 and 61: 200 and 100 bytes,
// their last words 7 and 8.
sim::Memory blocks() {
    // DB50 is written as 802 bytes so that the last word, DBW800, lies whole inside the block.
    std::string db50 = "DB50.DBB0=";
    for (int byte = 0; byte < 802; ++byte) {
        // Only the low byte of each word 40k is set: byte 40k+1 gets k+1, every other byte 0, so
        // the big-endian word DBW40k reads k+1. Byte 801 gives 801 / 40 = 20, hence 21 at DBW800.
        // Values stay below 256, so two hex digits suffice.
        const int value = byte % 40 == 1 ? byte / 40 + 1 : 0;
        const char* const digits = "0123456789ABCDEF";
        db50.append(" ").append(1, digits[value / 16]).append(1, digits[value % 16]);
    }
    // DB60 and DB61 are given by size, with only their last word set; large_channels expects 0 for
    // every other word.
    return memory_of({db50.c_str(), "DB60.SIZE=200", "DB60.DBB198=00 07", "DB61.SIZE=100", "DB61.DBB98=00 08"});
}

// The address part before ": " in a profile line, the name after it, and the Int value the
// simulator holds there.
struct IntChannel {
    std::string address;  // "DB50.DBW40"
    std::string name;
    int value;
};

// The documents of lines without unit or settings, Int words each: what
// every program prints for them, the statistic within its 10 channels.
Documents int_documents(const std::vector<IntChannel>& channels) {
    const std::string closing = "(SPS) Boiler house: Word-Values for Lines";
    // The XML document starts with its opening tag, and the statistic and context documents start
    // empty. The plugin's status line ends in " |", so each channel's perfdata follows after a
    // space.
    Documents d{"\r\n<Prtg>\r\n", "", "", "S7 OK - " + closing + " |"};
    for (std::size_t i = 0; i < channels.size(); ++i) {
        const IntChannel& c = channels[i];
        const std::string name = c.address + ": " + c.name;
        const std::string value = std::to_string(c.value);
        d[0].append("\r\n<Result><Channel>").append(name).append("</Channel>\r\n<Unit>Custom</Unit>\r\n");
        d[0].append("<CustomUnit>Int</CustomUnit>\r\n<Value>").append(value).append("</Value></Result>\r\n");
        // The statistic keeps only the first 10 channels: with 21 lines it shows W0 to W9, and the
        // trace must carry a warning counting the 11 left out.
        if (i < 10) {
            d[1].append("Message.").append(name).append(": ").append(name).append(" (Int)\r\n");
            d[1].append("Statistic.").append(name).append(": ").append(value).append("\r\n\r\n");
        }
        // The context key joins address and name with "__" where the other documents use ": ", as
        // in ConText.DB50.DBW40__W1 2.
        d[2].append("ConText.").append(c.address).append("__").append(c.name).append(" ").append(value);
        d[2].append(", <").append(name).append(" (Int)>\r\n");
        // Int channels carry no unit in perfdata: the name, " [Int]" and four empty fields, as in
        // 'DB50.DBW40: W1 [Int]'=2;;;;.
        d[3].append(" '").append(name).append(" [Int]'=").append(value).append(";;;;");
    }
    d[0].append("\r\n<Text>").append(closing).append("</Text>\r\n\r\n</Prtg>\r\n\r\n");
    d[1].append("# ").append(closing).append("\r\n\r\n");
    d[2].append("# ").append(closing).append("\r\n\r\n");
    // Only the plugin's line ends in a bare "\n"; the three sensor documents close with pairs of
    // CRLF.
    d[3].append("\n");
    return d;
}

// "VAR Request 1: DB50 0..1, DB50 40..41, ...": a request for the items of
// words first to last of data block 50.
std::string requested(int request, int first, int last) {
    // requested(2, 20, 20) gives "VAR Request 2: DB50 800..801". The first item follows a space
    // and each later one ", ", and item k spans bytes 40k to 40k+1.
    std::string line = std::string("VAR Request ").append(std::to_string(request)).append(":");
    for (int k = first; k <= last; ++k) {
        line.append(k == first ? " " : ", ");
        line.append("DB50 ").append(std::to_string(40 * k)).append("..").append(std::to_string(40 * k + 1));
    }
    return line;
}

TEST(Lines, ItemsGoOutInAsFewRequestsAsThePduTakes) {
    Texts many;
    std::vector<IntChannel> many_channels;
    // Word 40k of DB50 holds k+1. The bytes between neighbouring words, 40k+2 to 40k+39, number
    // 38, more than the 32 that still join, so each of the 21 lines is an item of its own.
    for (int k = 0; k <= 20; ++k) {
        const std::string address = std::string("DB50.DBW").append(std::to_string(40 * k));
        const std::string name = std::string("W").append(std::to_string(k));
        many.push_back(std::string("* ").append(address).append(": ").append(name));
        many_channels.push_back({address, name, k + 1});
    }
    // 32 bytes apart at most: one item of 200 bytes and one of 100.
    const Texts large{"* DB60.DBW0: A",   "* DB60.DBW34: B",  "* DB60.DBW68: C",  "* DB60.DBW102: D",
                      "* DB60.DBW136: E", "* DB60.DBW170: F", "* DB60.DBW198: G", "* DB61.DBW0: H",
                      "* DB61.DBW34: I",  "* DB61.DBW68: J",  "* DB61.DBW98: K"};
    // Only the last word of each block holds a value; every other channel expects 0.
    const std::vector<IntChannel> large_channels{
        {"DB60.DBW0", "A", 0},   {"DB60.DBW34", "B", 0},  {"DB60.DBW68", "C", 0},  {"DB60.DBW102", "D", 0},
        {"DB60.DBW136", "E", 0}, {"DB60.DBW170", "F", 0}, {"DB60.DBW198", "G", 7}, {"DB61.DBW0", "H", 0},
        {"DB61.DBW34", "I", 0},  {"DB61.DBW68", "J", 0},  {"DB61.DBW98", "K", 8}};
    // The first two cases read DB50's 21 one-word items, where the request length sets the split.
    // The last two read two long items, where the reply length does. Under a 480 PDU the trace
    // must still show 20 items, not 21, in the first request, though 12 + 12 x 21 = 264 bytes
    // would fit.
    struct Case {
        const char* what;
        int pdu;  // the simulator's; 0: the 480 the sensor asks for
        const Texts* lines;
        const std::vector<IntChannel>* channels;
        Texts requests;
    } cases[] = {
        {"21 items: 20 in one request, 1 in a second",
         0,
         &many,
         &many_channels,
         {"VAR Lines: 21 Items in 2 Requests", requested(1, 0, 19), requested(2, 20, 20)}},
        // 12 + 12 x 19 = 240 bytes of request.
        {"PDU 240: 19 items in one request, 2 in a second",
         240,
         &many,
         &many_channels,
         {"VAR Lines: 21 Items in 2 Requests", requested(1, 0, 18), requested(2, 19, 20)}},
        {"replies of 14 + 204 + 104 bytes fit a PDU of 480",
         0,
         &large,
         &large_channels,
         {"VAR Lines: 2 Items in 1 Request", "VAR Request 1: DB60 0..199, DB61 0..99"}},
        // The second item fits a request alone: it is read whole in the next.
        {"PDU 240: a reply of 218 bytes leaves no room for 100 more",
         240,
         &large,
         &large_channels,
         {"VAR Lines: 2 Items in 2 Requests", "VAR Request 1: DB60 0..199", "VAR Request 2: DB61 0..99"}},
    };
    // Two simulators run side by side on blocks(). The one at at(1) leaves the PDU at the 480 the
    // sensor asks for, and the one at at(2) limits it to 240.
    const std::string addresses[] = {at(1), at(2)};
    ServedSimulator asks(addresses[0], blocks());
    ServedSimulator small_pdu(addresses[1], blocks(), 240);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A pdu of 0 picks the first simulator and 240 the second; no other value occurs in the
        // cases.
        const std::string& address = addresses[c.pdu == 240 ? 1 : 0];
        // A fresh TempDir for each case, so each case's profile and trace stand alone.
        TempDir dir;
        dir.write("Plc1.txt", profile_with(address, *c.lines));
        // No notes: even the statistic with more than 10 channels writes nothing to standard
        // error, and its count of left-out channels appears only in the trace checked below.
        expect_four(dir, {"Plc1.txt", "Lines"}, int_documents(*c.channels));
        // The statistic program is the one traced because it is the one that leaves channels out.
        const ProcessResult traced = run_in(dir, statistic_program, {"Plc1.txt", "Lines", "Profiler.Prf"});
        EXPECT_EQ(traced.exit_code, 0);
        EXPECT_EQ(trace_lines(dir, "PDU Negotiated = "),
                  Texts{c.pdu == 240 ? "PDU Negotiated = 240" : "PDU Negotiated = 480"});
        EXPECT_EQ(trace_lines(dir, "VAR "), c.requests);
        EXPECT_EQ(trace_lines(dir, "SPS Multiread Vars"), Texts{"SPS Multiread Vars: OK"});
        // The statistic shows 10 channels and says how many it left out.
        const std::size_t left_out = c.channels->size() - std::min<std::size_t>(c.channels->size(), 10);
        Texts warnings;
        // With 10 channels or fewer no Wrn line would be expected at all.
        if (left_out > 0)
            warnings.push_back(std::string("Wrn ")
                                   .append(std::to_string(left_out))
                                   .append(" channels left out: the document shows at most 10"));
        EXPECT_EQ(trace_lines(dir, "Wrn "), warnings);
    }
}

std::string error_document(const Program& program, const std::string& message) {
    const std::string name = program.name;
    // The program's name picks the layout. XML puts <Error>1</Error> before the message and the
    // plugin reports UNKNOWN. The statistic and context programs share "# Error: " with a pair of
    // CRLF.
    if (name == "xml")
        return "\r\n<Prtg>\r\n<Error>1</Error>\r\n<Text>" + message + "</Text>\r\n\r\n\r\n</Prtg>\r\n\r\n";
    if (name == "plugin") return "S7 UNKNOWN - " + message + "\n";
    return "# Error: " + message + "\r\n\r\n";
}

TEST(Lines, ARefusedItemShowsNoValueAndNamesItsProfileLines) {
    // In the first case the two DB99 lines join into one item, DB99 0..2, and the error names both
    // lines joined by "; ". The multiread itself is traced as OK. The refusal shows as "DMP No
    // Data..." for that item, after the dumps of the items read.
    struct Case {
        const char* what;
        Texts lines;
        std::string error;
        Texts trace;  // from the requests on
    } cases[] = {
        {"a data block that does not exist, among good ones",
         {"* EW0: Pressure;bar", "* DB99.DBW0: Tank level", "* DB10.DBW2: Setpoint;degC", "* DB99.DBX2.0: Tank full"},
         "Multiread Vars: SPS CPU : Item not available - DB 99 does not exist in the controller: check the profile "
         "lines DB99.DBW0: Tank level; DB99.DBX2.0: Tank full",
         {"VAR Lines: 3 Items in 1 Request", "VAR Request 1: Input 0..1, DB10 2..3, DB99 0..2",
          "SPS Multiread Vars: OK", "DMP Input 0..1", "DMP 01 2C  .. .. .. .. .. .. .. .. .. .. .. ..", "DMP DB10 2..3",
          "DMP 02 50  .. .. .. .. .. .. .. .. .. .. .. ..", "DMP DB99 0..2", "DMP No Data..."}},
        {"a word past the end of its data block",
         {"* EW0: Pressure;bar", "* DB10.DBW100: Far"},
         "Multiread Vars: SPS CPU : Address out of range - DB10.DBW100 lies outside DB 10, or DB 10 has optimized "
         "block access (switch it off in the block's properties and download); check the profile lines DB10.DBW100: "
         "Far",
         {"VAR Lines: 2 Items in 1 Request", "VAR Request 1: Input 0..1, DB10 100..101", "SPS Multiread Vars: OK",
          "DMP Input 0..1", "DMP 01 2C  .. .. .. .. .. .. .. .. .. .. .. ..", "DMP DB10 100..101", "DMP No Data..."}},
    };
    const std::string address = at(3);
    ServedSimulator served(address, plant());
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Plc1.txt", profile_with(address, c.lines));
        Documents expected;
        // Every program gets the same message, each in its own error layout.
        for (std::size_t i = 0; i < 4; ++i) expected[i] = error_document(*programs[i], c.error);
        // As every refusal: exit code 0 (the document carries the error), the
        // plugin's UNKNOWN 3.
        expect_four(dir, {"Plc1.txt", "Lines"}, expected, {c.error}, 0, 3, Notes::DocumentsError);
        const ProcessResult traced = run_in(dir, xml_program, {"Plc1.txt", "Lines", "Profiler.Prf"});
        EXPECT_EQ(traced.out, expected[0]);
        // The whole trace is read, unfiltered, so the dumps and the closing lines are checked in
        // their order.
        const Texts trace = trace_messages(dir.read("Profiler.Trc"));
        // The comparison starts at the first request line; if that line is missing, from is the
        // end and the empty slice cannot equal the expected lines.
        const auto from = std::find(trace.begin(), trace.end(), c.trace.front());
        Texts expected_trace = c.trace;
        // The trace repeats the error without its "Multiread Vars: " head, after a head of its
        // own, as in "SPS Multiread Vars --> SPS CPU : Item not available - ...".
        expected_trace.push_back("SPS Multiread Vars --> " + c.error.substr(std::string("Multiread Vars: ").size()));
        // Ending the connection must follow at once and close the trace.
        expected_trace.push_back("SPS Ending Connection...");
        EXPECT_EQ(Texts(from, trace.end()), expected_trace);
    }
}

TEST(Lines, ATagSelectsItsLinesAndOptionsOfAnAreaSelectionAreLeftOut) {
    const std::string address = at(4);
    ServedSimulator served(address, plant());
    TempDir dir;
    // EW0 carries Boiler, AW2 carries Pump, E10.0 carries both and MW2 carries none. Tag=Boiler
    // must pick EW0 and E10.0 in profile order and leave out the untagged MW2.
    dir.write("Plc1.txt", profile_with(address, {"* EW0: Pressure;bar;tag=Boiler", "* AW2: Valve;%;tag=Pump",
                                                 "* E10.0: Pump;;tag=Pump;tag=Boiler", "* MW2: Minus"}));
    const std::string boiler = "(SPS) Boiler house: Word-Values for Lines tagged Boiler";
    // ,State adds a CPU: Run channel after the lines in every document, and the trace must show
    // the CPU status as RUN.
    expect_four(
        dir, {"Plc1.txt", "Lines,Tag=Boiler,State", "Profiler.Prf"},
        {"\r\n<Prtg>\r\n"
         "\r\n<Result><Channel>EW0: Pressure</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>bar</CustomUnit>\r\n"
         "<Value>300</Value></Result>\r\n"
         "\r\n<Result><Channel>E10.0: Pump</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
         "<Value>1</Value></Result>\r\n"
         "\r\n<Result><Channel>CPU: Run</Channel>\r\n<Value>1</Value></Result>\r\n"
         "\r\n<Text>" +
             boiler + "</Text>\r\n\r\n</Prtg>\r\n\r\n",
         "Message.EW0: Pressure: EW0: Pressure (bar)\r\nStatistic.EW0: Pressure: 300\r\n\r\n"
         "Message.E10.0: Pump: E10.0: Pump (Bool)\r\nStatistic.E10.0: Pump: 1\r\n\r\n"
         "Message.CPU: Run: CPU: Run (#)\r\nStatistic.CPU: Run: 1\r\n\r\n# " +
             boiler + "\r\n\r\n",
         "ConText.EW0__Pressure 300, <EW0: Pressure (bar)>\r\nConText.E10.0__Pump 1, <E10.0: Pump (Bool)>\r\n"
         "ConText.CPU__Run 1, <CPU: Run (#)>\r\n# " +
             boiler + "\r\n\r\n",
         "S7 OK - " + boiler + " | 'EW0: Pressure [bar]'=300;;;; 'E10.0: Pump [Bool]'=1;;;0;1 'CPU: Run'=1;;;0;1\n"});
    // EW0 (bytes 0 and 1) and E10.0 (byte 10) share one item, Input 0..10, and the trace says "1
    // Item" in the singular.
    EXPECT_EQ(trace_lines(dir, "VAR "), (Texts{"VAR Lines: 1 Item in 1 Request", "VAR Request 1: Input 0..10"}));
    EXPECT_EQ(trace_lines(dir, "SPS CPU-Status: "), Texts{"SPS CPU-Status: RUN"});

    // Options of an area selection change nothing and are named, on
    // standard error (the plugin: in its long output) and in the trace.
    const Texts notes{",Strt=2 does not apply to Lines and is left out: Lines reads every address line of the profile",
                      ",No=4 does not apply to Lines and is left out: Lines reads every address line of the profile",
                      ",Real does not apply to Lines and is left out: each line's type part gives its type"};
    const std::string pump = "(SPS) Boiler house: Word-Values for Lines tagged Pump";
    // Under Tag=Pump the ignored options only warn: exit codes stay 0 for all four programs, the
    // plugin's OK included.
    expect_four(
        dir, {"Plc1.txt", "Lines,Tag=Pump,Strt=2,No=4,Real", "Profiler.Prf"},
        {"\r\n<Prtg>\r\n"
         "\r\n<Result><Channel>AW2: Valve</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>%</CustomUnit>\r\n"
         "<Value>1000</Value></Result>\r\n"
         "\r\n<Result><Channel>E10.0: Pump</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
         "<Value>1</Value></Result>\r\n"
         "\r\n<Text>" +
             pump + "</Text>\r\n\r\n</Prtg>\r\n\r\n",
         "Message.AW2: Valve: AW2: Valve (%)\r\nStatistic.AW2: Valve: 1000\r\n\r\n"
         "Message.E10.0: Pump: E10.0: Pump (Bool)\r\nStatistic.E10.0: Pump: 1\r\n\r\n# " +
             pump + "\r\n\r\n",
         "ConText.AW2__Valve 1000, <AW2: Valve (%)>\r\nConText.E10.0__Pump 1, <E10.0: Pump (Bool)>\r\n# " + pump +
             "\r\n\r\n",
         "S7 OK - " + pump + " | 'AW2: Valve'=1000%;;;; 'E10.0: Pump [Bool]'=1;;;0;1\n"},
        notes);
    Texts traced_notes;
    // Each note is traced as "Wrn " plus its text, in the order the options stand in the
    // selection.
    for (const std::string& note : notes) traced_notes.push_back("Wrn " + note);
    EXPECT_EQ(trace_lines(dir, "Wrn "), traced_notes);
    // The Input item holds only byte 10 for E10.0, and it comes before Output 2..3 although AW2
    // stands first in the profile.
    EXPECT_EQ(trace_lines(dir, "VAR "),
              (Texts{"VAR Lines: 2 Items in 1 Request", "VAR Request 1: Input 10..10, Output 2..3"}));
}

TEST(Lines, ASelectionThatReadsNoLineEndsBeforeConnecting) {
    struct Case {
        const char* what;
        Texts lines;
        const char* selection;
        std::string error;
        bool parse_failure;  // Error 1009: exit code 1, standard error names it
    } cases[] = {
        {"no address line",
         {"Inputs", "* E1 and E2", "* EB0.3: not a bit line"},
         "Lines",
         "Error 1010: Selection 'Lines' reads no line: the profile has no address line such as * EW0: Name, "
         "* DB10.DBW4: Name or * M10.7: Name",
         false},
        {"a tag no line carries",
         {"* EW0: Pressure;bar;tag=Boiler", "* AW2: Valve;%;tag=Pump;tag=Boiler", "* MW2: Minus"},
         "Lines,Tag=Burner",
         "Error 1010: Selection 'Lines,Tag=Burner' reads no line: no line of the profile carries ;tag=Burner; its "
         "tags: Boiler, Pump",
         false},
        {"a profile without tags",
         {"* EW0: Pressure;bar"},
         "Lines,Tag=Boiler",
         "Error 1010: Selection 'Lines,Tag=Boiler' reads no line: no line of the profile carries ;tag=Boiler; it has "
         "no tags",
         false},
        {",Tag= without a name",
         {"* EW0: Pressure;bar;tag=Boiler"},
         "Lines,Tag=",
         "Error 1010: Selection 'Lines,Tag=' reads no line: ,Tag= names no tag: write ,Tag=NAME with a tag the lines "
         "carry as ;tag=NAME",
         false},
        {"a tag that is no name",
         {"* EW0: Pressure;bar", "* AW2: Valve;%;tag=a b"},
         "Lines",
         "Error 1009: not a setting: 'tag=a b' (profile line 6, a tag of other characters than letters, digits, _ "
         "and -)",
         true},
    };
    // Nothing listens here: a run that went on to connect would say so.
    const std::string address = at(5);
    // One TempDir serves every case; each case rewrites Plc1.txt first.
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("Plc1.txt", profile_with(address, c.lines));
        // These documents differ from error_document's. The XML one opens without a blank line,
        // and the statistic and context programs print the bare error with no "# Error: " head.
        const Documents expected{"<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>" + c.error + "</Text>\r\n\r\n</Prtg>\r\n",
                                 c.error + "\r\n", c.error + "\r\n", "S7 UNKNOWN - " + c.error + "\n"};
        // Only a parse failure repeats on standard error, without its "Error 1009: " head; the
        // Error 1010 cases leave standard error empty.
        const Texts notes = c.parse_failure ? Texts{c.error.substr(std::string("Error 1009: ").size())} : Texts{};
        // A parse failure ends the sensor programs with 1 and an empty selection with 0; the
        // plugin reports UNKNOWN, 3, either way.
        expect_four(dir, {"Plc1.txt", c.selection}, expected, notes, c.parse_failure ? 1 : 0, 3, Notes::DocumentsError);
    }
}

}  // namespace
