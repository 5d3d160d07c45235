// Words read as REAL, DINT, DWORD and WORD, and reads on a controller with a
// 240-byte PDU: whole sensor runs against Snap7's own server, each test on a
// loopback address of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// The trace from the request on: the lines before it hold the clock.
Lines trace_from_request(const TempDir& dir) {
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    const auto request = std::find_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.rfind("VAR xPrx=", 0) == 0; });
    return Lines(request, lines.end());
}

bool has(const Lines& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(ValueTypes, KnownBytesInEveryFlavour) {
    const std::string address = loopback::address(loopback::value_types, 0);
    ServedSimulator served(address, memory_of({"EB0=41 AC 00 00 FF FE 80 00 FF FF FF FF 80 00 00 00"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address,
                                             "* EW0: Temp;degC;Real\r\n* EW2: Hidden\r\n* EW4: Level\r\n"
                                             "* EW6: Speed;rpm;Word\r\n* EW8: Total;;DWord\r\n"
                                             "* EW12: Count;pcs;DInt\r\n"));
    const std::string expected[] = {
        "\r\n<Prtg>\r\n"
        "\r\n<Result><Channel>EW0: Temp</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>degC</CustomUnit>\r\n"
        "<Float>1</Float>\r\n<Value>21.5</Value></Result>\r\n"
        "\r\n<Result><Channel>EW4: Level</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Int</CustomUnit>\r\n"
        "<Value>-2</Value></Result>\r\n"
        "\r\n<Result><Channel>EW6: Speed</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>rpm</CustomUnit>\r\n"
        "<Value>32768</Value></Result>\r\n"
        "\r\n<Result><Channel>EW8: Total</Channel>\r\n<Value>4294967295</Value></Result>\r\n"
        "\r\n<Result><Channel>EW12: Count</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>pcs</CustomUnit>\r\n"
        "<Value>-2147483648</Value></Result>\r\n"
        "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
        "Message.EW0: Temp: EW0: Temp (degC)\r\nStatistic.EW0: Temp: 21.5\r\n\r\n"
        "Message.EW4: Level: EW4: Level (Int)\r\nStatistic.EW4: Level: -2\r\n\r\n"
        "Message.EW6: Speed: EW6: Speed (rpm)\r\nStatistic.EW6: Speed: 32768\r\n\r\n"
        "Message.EW8: Total: EW8: Total (#)\r\nStatistic.EW8: Total: 4294967295\r\n\r\n"
        "Message.EW12: Count: EW12: Count (pcs)\r\nStatistic.EW12: Count: -2147483648\r\n\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
        "ConText.EW0__Temp 21.5, <EW0: Temp (degC)>\r\n"
        "ConText.EW4__Level -2, <EW4: Level (Int)>\r\n"
        "ConText.EW6__Speed 32768, <EW6: Speed (rpm)>\r\n"
        "ConText.EW8__Total 4294967295, <EW8: Total (#)>\r\n"
        "ConText.EW12__Count -2147483648, <EW12: Count (pcs)>\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=8"}, expected);
}

TEST(ValueTypes, DataBlockLineTakesTheTypeThatEndsItsNameText) {
    const std::string address = loopback::address(loopback::value_types, 1);
    ServedSimulator served(address, memory_of({"DB10.DBB0=41 A8 00 00 FF FF FF FE 00 01 E2 40 FF FE 41 AC 00 00"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address,
                                             "* DB10.DBW0: Room;degC;Real\r\n* DB10.DBW4: Count;DInt\r\n"
                                             "* DB10.DBW8: Total;l;DWord \r\n* DB10.DBW12: Speed;Word\r\n"
                                             "* DB10.DBW14: Mixed;Real;degC\r\n* DB10.DBW16: Old;Bcd\r\n"));
    const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", "DBase=10,Strt=0,No=9"});
    EXPECT_EQ(r.out,
              "ConText.DB10.DBW0__Room 21.0, <DB10.DBW0: Room (Real)>\r\n"
              "ConText.DB10.DBW4__Count -2, <DB10.DBW4: Count (DInt)>\r\n"
              "ConText.DB10.DBW8__Total 123456, <DB10.DBW8: Total (DWord)>\r\n"
              "ConText.DB10.DBW12__Speed 65534, <DB10.DBW12: Speed (Word)>\r\n"
              "ConText.DB10.DBW14__Mixed 16812, <DB10.DBW14: Mixed (Int)>\r\n"
              "ConText.DB10.DBW16__Old 0, <DB10.DBW16: Old (Int)>\r\n"
              "# (SPS) Boiler house: Word-Values for DBase=10\r\n\r\n");
}

TEST(ValueTypes, OverrideSetsTypeAndUnitOfEveryWord) {
    struct Case {
        const char* selection;
        const char* out;
    } cases[] = {
        {"Input,Strt=0,No=4,Real",
         "ConText.EW0__Temp -21.5, <EW0: Temp (Real)>\r\nConText.EW4__Flow 42.0, <EW4: Flow (Real)>\r\n"},
        {"Input,Strt=0,Real,No=2", "ConText.EW0__Temp -21.5, <EW0: Temp (Real)>\r\n"},
        {"Input,Strt=0,No=2,DInt", "ConText.EW0__Temp -1045692416, <EW0: Temp (DInt)>\r\n"},
        {"Input,Strt=0,No=2,DWord", "ConText.EW0__Temp 3249274880, <EW0: Temp (DWord)>\r\n"},
        {"Input,Strt=0,No=2,Word",
         "ConText.EW0__Temp 49580, <EW0: Temp (Word)>\r\nConText.EW2__ 0, <EW2:  (Word)>\r\n"},
        // A comma after the override wins over a blank, as for Int and Bcd.
        {"Input,Strt=0,Int,No=2,Real",
         "ConText.EW0__Temp -15956, <EW0: Temp (Int)>\r\nConText.EW2__ 0, <EW2:  (Int)>\r\n"},
    };
    const std::string address = loopback::address(loopback::value_types, 2);
    ServedSimulator served(address, memory_of({"EB0=C1 AC 00 00 42 28 00 00"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW0: Temp;degC;DInt\r\n* EW4: Flow;m3/h\r\n"));
    for (const Case& c : cases) {
        const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", c.selection});
        EXPECT_EQ(r.out, std::string(c.out) + "# (SPS) Boiler house: Word-Values for Input\r\n\r\n") << c.selection;
    }
}

TEST(ValueTypes, ThirtyTwoBitWordAtTheEndOfTheWindowIsReadWhole) {
    struct Case {
        const char* selection;
        const char* request;
        const char* dump;
        const char* out;
    } cases[] = {
        {"Input,Strt=0,No=2", "VAR xFrm=0,xCnt=6,xTyp=Input", "DMP 00 07 41 AC 00 00  .. .. .. .. .. .. .. ..",
         "ConText.EW0__Count 7, <EW0: Count (Int)>\r\nConText.EW2__Temp 21.5, <EW2: Temp (degC)>\r\n"},
        {"Input,Strt=2,No=1,DInt", "VAR xFrm=2,xCnt=4,xTyp=Input", "DMP 41 AC 00 00  .. .. .. .. .. .. .. .. .. ..",
         "ConText.EW2__Temp 1101791232, <EW2: Temp (DInt)>\r\n"},
        // One word of each area: the overview reads four bytes.
        {"OverView,Group=2", "VAR xFrm=2,xCnt=4,xTyp=OverView", "DMP 41 AC 00 00  .. .. .. .. .. .. .. .. .. ..",
         "ConText.EW2__Temp 21.5, <EW2: Temp (degC)>\r\nConText.AW2__ 0, <AW2:  (Int)>\r\n"
         "ConText.MW2__ 0, <MW2:  (Int)>\r\n"},
        // Within the window nothing more is asked.
        {"Input,Strt=0,No=3", "VAR xFrm=0,xCnt=6,xTyp=Input", "DMP 00 07 41 AC 00 00  .. .. .. .. .. .. .. ..",
         "ConText.EW0__Count 7, <EW0: Count (Int)>\r\nConText.EW2__Temp 21.5, <EW2: Temp (degC)>\r\n"},
    };
    const std::string address = loopback::address(loopback::value_types, 3);
    ServedSimulator served(address, memory_of({"EB0=00 07 41 AC 00 00 42 28"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW0: Count\r\n* EW2: Temp;degC;Real\r\n"));
    for (const Case& c : cases) {
        const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", c.selection, "Profiler.Prf"});
        const char* closing = c.selection[0] == 'O' ? "# (SPS) Boiler house: SPS-Words for OverView\r\n\r\n"
                                                    : "# (SPS) Boiler house: Word-Values for Input\r\n\r\n";
        EXPECT_EQ(r.out, std::string(c.out) + closing) << c.selection;
        const Lines trace = trace_from_request(dir);
        ASSERT_GE(trace.size(), 5u) << c.selection;
        EXPECT_EQ(trace[1], c.request) << c.selection;
        EXPECT_EQ(trace[2], "SPS Multiread Vars: OK") << c.selection;
        EXPECT_EQ(trace[4], c.dump) << c.selection;
    }
}

TEST(ValueTypes, RealThatIsNoFiniteNumberGetsAWarningInsteadOfAChannel) {
    const std::string address = loopback::address(loopback::value_types, 4);
    ServedSimulator served(address, memory_of({"EB0=7F C0 00 00 FF 80 00 00 00 05"}));
    TempDir dir;
    dir.write("Plc1.txt",
              controller_profile(address, "* EW0: Temp;degC;Real\r\n* EW4: Flow;;Real\r\n* EW8: Count\r\n"));
    const ProcessResult r = run_in(dir, statistic_program, {"Plc1.txt", "Input,Strt=0,No=5", "Profiler.Prf"});
    EXPECT_EQ(r.out,
              "Message.EW8: Count: EW8: Count (Int)\r\nStatistic.EW8: Count: 5\r\n\r\n"
              "# (SPS) Boiler house: Word-Values for Input\r\n\r\n");
    EXPECT_EQ(trace_from_request(dir),
              (Lines{"VAR xPrx=Input,Strt=0,No=5 ", "VAR xFrm=0,xCnt=10,xTyp=Input", "SPS Multiread Vars: OK",
                     "DMP Input-Bytes...", "DMP 7F C0 00 00 FF 80 00 00 00 05  .. .. .. ..",
                     "Wrn EW0: Temp is no finite number (Real 7FC00000): no channel",
                     "Wrn EW4: Flow is no finite number (Real FF800000): no channel", "SPS Ending Connection..."}));
}

// Data block 10 holding the words 1, 2, ... 32.
std::string counting_words() {
    const char* const digits = "0123456789ABCDEF";
    std::string bytes = "DB10.DBB0=";
    for (int word = 1; word <= 32; ++word) bytes += std::string(" 00 ") + digits[word / 16] + digits[word % 16];
    return bytes;
}

TEST(ValueTypes, EveryWordIsShownOnAControllerWithA240BytePdu) {
    const std::string words = counting_words();
    const std::string address = loopback::address(loopback::value_types, 5);
    ServedSimulator served(address, memory_of({words.c_str(), "DB10.DBB62=41 AC 00 00"}), 240);
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* DB10.DBW62: Last;Real\r\n"));

    std::string out;
    for (int word = 1; word <= 31; ++word) {
        const std::string address = std::to_string(2 * word - 2);
        out += "ConText.DB10.DBW" + address + "__ " + std::to_string(word) + ", <DB10.DBW" + address + ":  (Int)>\r\n";
    }
    out += "ConText.DB10.DBW62__Last 21.5, <DB10.DBW62: Last (Real)>\r\n";
    out += "# (SPS) Boiler house: Word-Values for DBase=10\r\n\r\n";
    const ProcessResult r = run_in(dir, context_program, {"Plc1.txt", "DBase=10,Strt=0,No=32", "Profiler.Prf"});
    EXPECT_EQ(r.out, out);
    const Lines all = trace_messages(dir.read("Profiler.Trc"));
    EXPECT_TRUE(has(all, "PDU Negotiated = 240"));
    EXPECT_EQ(trace_from_request(dir),
              (Lines{"VAR xPrx=DBase=10,Strt=0,No=32 ", "VAR xFrm=0,xCnt=66,xTyp=DBase=10",
                     "VAR Reply 306 Bytes > PDU 240: 2 Requests of up to 48 Bytes", "SPS Multiread Vars: OK",
                     "DMP DBase-Bytes...", "DMP 00 01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 ",
                     "DMP 00 09 00 0A 00 0B 00 0C 00 0D 00 0E 00 0F 00 10 ",
                     "DMP 00 11 00 12 00 13 00 14 00 15 00 16 00 17 00 18 ",
                     "DMP 00 19 00 1A 00 1B 00 1C 00 1D 00 1E 00 1F 41 AC ",
                     "DMP 00 00  .. .. .. .. .. .. .. .. .. .. .. ..", "SPS Ending Connection..."}));

    // A reply that fits goes out as one request, as on any controller.
    const ProcessResult fits = run_in(dir, context_program, {"Plc1.txt", "DBase=10,Strt=0,No=24", "Profiler.Prf"});
    EXPECT_EQ(fits.exit_code, 0);
    const Lines one = trace_from_request(dir);
    ASSERT_GE(one.size(), 3u);
    EXPECT_EQ(Lines(one.begin(), one.begin() + 3),
              (Lines{"VAR xPrx=DBase=10,Strt=0,No=24 ", "VAR xFrm=0,xCnt=48,xTyp=DBase=10", "SPS Multiread Vars: OK"}));
    EXPECT_NE(fits.out.find("ConText.DB10.DBW46__ 24, <DB10.DBW46:  (Int)>\r\n"), std::string::npos);
}

}  // namespace
