// Word lines with settings (scale, decimals, limits, lookup): whole runs of
// the three sensor programs and the monitoring plugin against the simulator,
// and a bad setting ending each of them.
#include <gtest/gtest.h>

#include <string>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

namespace {

// 300, 27648 (the top of an analog input), -2, 7, and the REAL 72.0.
sim::Memory memory() { return memory_of({"EB0=01 2C 6C 00 FF FE 00 07 42 90 00 00"}); }

const std::string names =
    "* EW0: Setpoint;degC;warn<400\r\n"
    "* EW2: Boiler temperature;degC;Int;scale=0,27648,0,150;decimals=1;warn>80;error>95;error<5\r\n"
    "* EW4: Balance;;decimals=2\r\n"
    "* EW6: Pump state;;Word;lookup=pump.states\r\n"
    "* EW8: Supply;degC;Real;decimals=1;warn>70\r\n";

TEST(ChannelSettings, EveryProgramShowsTheSettingsValues) {
    const std::string address = loopback::address(loopback::channel_settings, 0);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, names));
    const std::string expected[] = {
        "\r\n<Prtg>\r\n"
        "\r\n<Result><Channel>EW0: Setpoint</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>degC</CustomUnit>\r\n"
        "<LimitMode>1</LimitMode>\r\n<LimitMinWarning>400</LimitMinWarning>\r\n<Value>300</Value></Result>\r\n"
        "\r\n<Result><Channel>EW2: Boiler temperature</Channel>\r\n<Unit>Custom</Unit>\r\n"
        "<CustomUnit>degC</CustomUnit>\r\n<Float>1</Float>\r\n<DecimalMode>All</DecimalMode>\r\n"
        "<LimitMode>1</LimitMode>\r\n<LimitMaxError>95</LimitMaxError>\r\n<LimitMaxWarning>80</LimitMaxWarning>\r\n"
        "<LimitMinError>5</LimitMinError>\r\n<Value>150.0</Value></Result>\r\n"
        "\r\n<Result><Channel>EW4: Balance</Channel>\r\n<Float>1</Float>\r\n<DecimalMode>All</DecimalMode>\r\n"
        "<Value>-2.00</Value></Result>\r\n"
        "\r\n<Result><Channel>EW6: Pump state</Channel>\r\n<Unit>Custom</Unit>\r\n"
        "<ValueLookup>pump.states</ValueLookup>\r\n<Value>7</Value></Result>\r\n"
        "\r\n<Result><Channel>EW8: Supply</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>degC</CustomUnit>\r\n"
        "<Float>1</Float>\r\n<DecimalMode>All</DecimalMode>\r\n<LimitMode>1</LimitMode>\r\n"
        "<LimitMaxWarning>70</LimitMaxWarning>\r\n<Value>72.0</Value></Result>\r\n"
        "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
        "Message.EW0: Setpoint: EW0: Setpoint (degC)\r\nStatistic.EW0: Setpoint: 300\r\n\r\n"
        "Message.EW2: Boiler temperature: EW2: Boiler temperature (degC)\r\n"
        "Statistic.EW2: Boiler temperature: 150.0\r\n\r\n"
        "Message.EW4: Balance: EW4: Balance (#)\r\nStatistic.EW4: Balance: -2.00\r\n\r\n"
        "Message.EW6: Pump state: EW6: Pump state (#)\r\nStatistic.EW6: Pump state: 7\r\n\r\n"
        "Message.EW8: Supply: EW8: Supply (degC)\r\nStatistic.EW8: Supply: 72.0\r\n\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
        "ConText.EW0__Setpoint 300, <EW0: Setpoint (degC)>\r\n"
        "ConText.EW2__Boiler_temperature 150.0, <EW2: Boiler temperature (degC)>\r\n"
        "ConText.EW4__Balance -2.00, <EW4: Balance (#)>\r\n"
        "ConText.EW6__Pump_state 7, <EW6: Pump state (#)>\r\n"
        "ConText.EW8__Supply 72.0, <EW8: Supply (degC)>\r\n"
        "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=6"}, expected);
    // The plugin judges the states from the limits: the worst is CRITICAL.
    const ProcessResult r = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=0,No=6"});
    EXPECT_EQ(r.out,
              "S7 CRITICAL - (SPS) Boiler house: Word-Values for Input | 'EW0: Setpoint [degC]'=300;400:;;; "
              "'EW2: Boiler temperature [degC]'=150.0;~:80;5:95;; 'EW4: Balance'=-2.00;;;; "
              "'EW6: Pump state'=7;;;; 'EW8: Supply [degC]'=72.0;~:70;;;\n"
              "EW0: Setpoint = 300 degC (warn below 400)\n"
              "EW2: Boiler temperature = 150.0 degC (error above 95)\n"
              "EW8: Supply = 72.0 degC (warn above 70)\n");
    EXPECT_EQ(r.exit_code, 2);
    // Within the limits it is OK; beyond a warn limit alone, WARNING.
    const ProcessResult ok = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=4,No=2"});
    EXPECT_EQ(ok.out.substr(0, 6), "S7 OK ");
    EXPECT_EQ(ok.exit_code, 0);
    const ProcessResult warning = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=8,No=2"});
    EXPECT_EQ(warning.out.substr(0, 11), "S7 WARNING ");
    EXPECT_EQ(warning.exit_code, 1);
}

TEST(ChannelSettings, BadSettingEndsEveryProgramNamingLineAndPart) {
    const std::string address = loopback::address(loopback::channel_settings, 1);
    ServedSimulator served(address, memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW0: Level;%;decimals=7\r\n"));
    const std::string failure = "not a setting: 'decimals=7' (profile line 5, decimals outside 0 to 6)";
    const std::string expected[] = {
        "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1009: not a setting: 'decimals=7' (profile line 5, decimals "
        "outside 0 to 6)</Text>\r\n\r\n</Prtg>\r\n",
        "Error 1009: " + failure + "\r\n",
        "Error 1009: " + failure + "\r\n",
    };
    expect_every_program(dir, {"Plc1.txt", "Input,Strt=0,No=1"}, expected, failure);
    const ProcessResult r = run_in(dir, plugin_program, {"Plc1.txt", "Input,Strt=0,No=1"});
    EXPECT_EQ(r.out.substr(0, 12), "S7 UNKNOWN -");
    EXPECT_NE(r.out.find(failure), std::string::npos);
    EXPECT_EQ(r.exit_code, 3);
}

}  // namespace
