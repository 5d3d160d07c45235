// Bit lines: whole runs of the three sensor programs and the monitoring
// plugin against the simulator, and a bit outside 0 to 7 ending each of them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

namespace {

// A temperature of 300, then a status word whose bytes are 05 80, and a data
// block's mode byte 0x21.
sim::Memory memory() { return memory_of({"EB0=01 2C 05 80", "DB7.DBB0=00 21"}); }

const std::string names =
    "* E3.7: Fault;;error>0\r\n"
    "* E2.0: Pump running\r\n"
    "* EW0: Temperature;degC\r\n"
    "* E2.1: Burner on;state;error<1\r\n"
    "* E2.2: Door closed\r\n"
    "* E0.0: Sensor ok\r\n"
    "* DB7.DBX1.5: Auto mode\r\n";

TEST(BitChannels, EveryProgramShowsTheBitsAfterTheirWord) {
    const std::string address = loopback::address(loopback::bit_channels, 0);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, names));
    const std::string expected[] = {
        "\r\n<Prtg>\r\n"
        "\r\n<Result><Channel>EW0: Temperature</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>degC</CustomUnit>\r\n"
        "<Value>300</Value></Result>\r\n"
        "\r\n<Result><Channel>E0.0: Sensor ok</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
        "<Value>1</Value></Result>\r\n"
        "\r\n<Result><Channel>E2.0: Pump running</Channel>\r\n<Unit>Custom</Unit>\r\n"
        "<CustomUnit>Bool</CustomUnit>\r\n<Value>1</Value></Result>\r\n"
        "\r\n<Result><Channel>E2.1: Burner on</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>state</CustomUnit>\r\n"
        "<LimitMode>1</LimitMode>\r\n<LimitMinError>1</LimitMinError>\r\n<Value>0</Value></Result>\r\n"
        "\r\n<Result><Channel>E2.2: Door closed</Channel>\r\n<Unit>Custom</Unit>\r\n"
        "<CustomUnit>Bool</CustomUnit>\r\n<Value>1</Value></Result>\r\n"
        "\r\n<Result><Channel>E3.7: Fault</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>Bool</CustomUnit>\r\n"
        "<LimitMode>1</LimitMode>\r\n<LimitMaxError>0</LimitMaxError>\r\n<Value>1</Value></Result>\r\n"
        "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
        "Message.EW0: Temperature: EW0: Temperature (degC)\r\nStatistic.EW0: Temperature: 300\r\n\r\n"
        "Message.E0.0: Sensor ok: E0.0: Sensor ok (Bool)\r\nStatistic.E0.0: Sensor ok: 1\r\n\r\n"
        "Message.E2.0: Pump running: E2.0: Pump running (Bool)\r\nStatistic.E2.0: Pump running: 1\r\n\r\n"
        "Message.E2.1: Burner on: E2.1: Burner on (state)\r\nStatistic.E2.1: Burner on: 0\r\n\r\n"
        "Message.E2.2: Door closed: E2.2: Door closed (Bool)\r\nStatistic.E2.2: Door closed: 1\r\n\r\n"
        "Message.E3.7: Fault: E3.7: Fault (Bool)\r\nStatistic.E3.7: Fault: 1\r\n\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
        "ConText.EW0__Temperature 300, <EW0: Temperature (degC)>\r\n"
        "ConText.E0.0__Sensor_ok 1, <E0.0: Sensor ok (Bool)>\r\n"
        "ConText.E2.0__Pump_running 1, <E2.0: Pump running (Bool)>\r\n"
        "ConText.E2.1__Burner_on 0, <E2.1: Burner on (state)>\r\n"
        "ConText.E2.2__Door_closed 1, <E2.2: Door closed (Bool)>\r\n"
        "ConText.E3.7__Fault 1, <E3.7: Fault (Bool)>\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=2"}, expected);
    // The plugin: each bit with the range 0 to 1, the states from the limits.
    const ProcessResult r = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=0,No=2"});
    EXPECT_EQ(r.out,
              "S7 CRITICAL - (SPS) Boiler house: Word-Values for Input | 'EW0: Temperature [degC]'=300;;;; "
              "'E0.0: Sensor ok [Bool]'=1;;;0;1 'E2.0: Pump running [Bool]'=1;;;0;1 "
              "'E2.1: Burner on [state]'=0;;1:;0;1 'E2.2: Door closed [Bool]'=1;;;0;1 'E3.7: Fault [Bool]'=1;;~:0;0;1\n"
              "E2.1: Burner on = 0 state (error below 1)\n"
              "E3.7: Fault = 1 Bool (error above 0)\n");
    EXPECT_EQ(r.exit_code, 2);
    // A data block's bit, after the word that has no line of its own: only the bit.
    const ProcessResult block = run_in(dir, context_program, {"Plc1.txt", "DBase=7,Strt=0,No=1"});
    EXPECT_EQ(block.out,
              "ConText.DB7.DBX1.5__Auto_mode 1, <DB7.DBX1.5: Auto mode (Bool)>\r\n"
              "# (SPS) Boiler house: Word-Values for DBase=7\r\n\r\n");
    // The overview shows its three words.
    const ProcessResult overview = run_in(dir, context_program, {"Plc1.txt", "OverView,Group=2"});
    EXPECT_EQ(
        overview.out,
        "ConText.EW2__ 1408, <EW2:  (Int)>\r\nConText.AW2__ 0, <AW2:  (Int)>\r\nConText.MW2__ 0, <MW2:  (Int)>\r\n"
        "# (SPS) Boiler house: SPS-Words for OverView\r\n\r\n");
}

TEST(BitChannels, BitOutsideZeroToSevenEndsEveryProgram) {
    const std::string address = loopback::address(loopback::bit_channels, 1);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW0: Temperature\r\n* E2.8: Pump running\r\n"));
    const std::string failure = "not a bit address: 'E2.8' (profile line 6, bit outside 0 to 7)";
    const std::string expected[] = {
        "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1009: " + failure + "</Text>\r\n\r\n</Prtg>\r\n",
        "Error 1009: " + failure + "\r\n",
        "Error 1009: " + failure + "\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=2"}, expected, failure);
    const ProcessResult r = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=0,No=2"});
    EXPECT_EQ(r.out.substr(0, 12), "S7 UNKNOWN -");
    EXPECT_NE(r.out.find(failure), std::string::npos);
    EXPECT_EQ(r.exit_code, 3);
    // A run of another area does not read the line.
    EXPECT_EQ(run_in(dir, context_program, {"Plc1.txt", "Output,Strt=0,No=1"}).exit_code, 0);
}

}  // namespace
