// Words read as LREAL, LINT and ULINT: whole sensor runs against Snap7's own
// server, each test on a loopback address of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// An energy total 1234567.25 (LREAL), a balance -2 (LINT), a pulse count
// 2^63 + 1 (ULINT), a NaN (LREAL), then the word 5; data block 30 holds the
// LREAL 123456.789.
sim::Memory memory() {
    return memory_of(
        {"EB0=41 32 D6 87 40 00 00 00 FF FF FF FF FF FF FF FE 80 00 00 00 00 00 00 01 7F F8 00 00 00 00 00 00 00 05",
         "DB30.DBB0=40 FE 24 0C 9F BE 76 C9"});
}
const std::string names =
    "* EW0: Energy;kWh;LReal\r\n* EW2: Hidden\r\n* EW8: Balance;Wh;LInt\r\n* EW16: Pulses;;ULInt\r\n"
    "* EW24: Spare;;LReal\r\n* EW32: Count\r\n* DB30.DBW0: Energy;kWh;LReal\r\n";

TEST(SixtyFourBitValues, KnownBytesInEveryFlavour) {
    const std::string address = loopback::address(loopback::sixty_four_bit_values, 0);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, names));
    const std::string expected[] = {
        "\r\n<Prtg>\r\n"
        "\r\n<Result><Channel>EW0: Energy</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>kWh</CustomUnit>\r\n"
        "<Float>1</Float>\r\n<Value>1234567.25</Value></Result>\r\n"
        "\r\n<Result><Channel>EW8: Balance</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Wh</CustomUnit>\r\n"
        "<Value>-2</Value></Result>\r\n"
        "\r\n<Result><Channel>EW16: Pulses</Channel>\r\n<Value>9223372036854775809</Value></Result>\r\n"
        "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
        "Message.EW0: Energy: EW0: Energy (kWh)\r\nStatistic.EW0: Energy: 1234567.25\r\n\r\n"
        "Message.EW8: Balance: EW8: Balance (Wh)\r\nStatistic.EW8: Balance: -2\r\n\r\n"
        "Message.EW16: Pulses: EW16: Pulses (#)\r\nStatistic.EW16: Pulses: 9223372036854775809\r\n\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
        "ConText.EW0__Energy 1234567.25, <EW0: Energy (kWh)>\r\n"
        "ConText.EW8__Balance -2, <EW8: Balance (Wh)>\r\n"
        "ConText.EW16__Pulses 9223372036854775809, <EW16: Pulses (#)>\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=12"}, expected);
}

// The trace from the request on: the lines before it hold the clock.
Lines trace_from_request(const TempDir& dir) {
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    const auto request = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("VAR xPrx=", 0) == 0; });
    return Lines(request, lines.end());
}

TEST(SixtyFourBitValues, WindowEndOverridesDataBlockAndNoNumber) {
    struct Case {
        const char* selection;
        const char* request;
        const char* warning;  // the trace line after the dump; empty: none
        const char* out;
    } cases[] = {
        // At the window's end the value is read whole: the request grows by six bytes.
        {"Input,Strt=0,No=1", "VAR xFrm=0,xCnt=8,xTyp=Input", "",
         "ConText.EW0__Energy 1234567.25, <EW0: Energy (kWh)>\r\n"},
        {"Input,Strt=24,No=5", "VAR xFrm=24,xCnt=10,xTyp=Input",
         "Wrn EW24: Spare is no finite number (LReal 7FF8000000000000): no channel",
         "ConText.EW32__Count 5, <EW32: Count (Int)>\r\n"},
        {"Input,Strt=0,No=4,LInt", "VAR xFrm=0,xCnt=8,xTyp=Input", "",
         "ConText.EW0__Energy 4698053237683519488, <EW0: Energy (LInt)>\r\n"},
        {"Input,Strt=8,No=4,ULInt", "VAR xFrm=8,xCnt=8,xTyp=Input", "",
         "ConText.EW8__Balance 18446744073709551614, <EW8: Balance (ULInt)>\r\n"},
        {"Input,Strt=0,LReal,No=1", "VAR xFrm=0,xCnt=8,xTyp=Input", "",
         "ConText.EW0__Energy 1234567.25, <EW0: Energy (LReal)>\r\n"},
        {"DBase=30,Strt=0,No=4", "VAR xFrm=0,xCnt=8,xTyp=DBase=30", "",
         "ConText.DB30.DBW0__Energy 123456.789, <DB30.DBW0: Energy (LReal)>\r\n"},
    };
    const std::string address = loopback::address(loopback::sixty_four_bit_values, 1);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, names));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selection);
        const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", c.selection, "Profiler.Prf"});
        const std::string area = c.selection[0] == 'D' ? "DBase=30" : "Input";
        EXPECT_EQ(r.out, std::string(c.out) + "# (SPS) Boiler house: Word-Values for " + area + "\r\n\r\n");
        const Lines trace = trace_from_request(dir);
        ASSERT_GE(trace.size(), 6u);
        EXPECT_EQ(trace[1], c.request);
        EXPECT_EQ(trace[2], "SPS Multiread Vars: OK");
        const auto warning = std::find_if(trace.begin(), trace.end(),
                                          [](const std::string& line) { return line.rfind("Wrn ", 0) == 0; });
        EXPECT_EQ(warning == trace.end() ? "" : *warning, c.warning);
    }
}

}  // namespace
