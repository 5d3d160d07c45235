// check_brimtoquel as a monitor runs it: its output byte for byte and its exit
// code on every path, against the simulator and a scripted controller
// (loopback 127.0.0.130-134).
#include <gtest/gtest.h>

#include "e2e/programs.h"
#include "support/hostile_peer.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

namespace {

std::string address(int index) { return loopback::address(loopback::monitoring_plugin, index); }

ProcessResult run_plugin(const TempDir& dir, const std::vector<std::string>& args) {
    return run_in(dir, plugin_program, args);
}

TEST(MonitoringPlugin, GoodReadIsOkWithPerformanceData) {
    ServedSimulator served(address(0), memory_of({"EB0=01 2C 00 7B FF FE"}));
    TempDir dir;
    dir.write("Plc1.txt",
              controller_profile(address(0), "* EW0: Pressure;bar\r\n* EW2: Level;%\r\n* EW4: Setpoint\r\n"));
    const ProcessResult r = run_plugin(dir, {"Plc1.txt", "Input,Strt=0,No=3"});
    EXPECT_EQ(r.out,
              "S7 OK - (SPS) Boiler house: Word-Values for Input | 'EW0: Pressure [bar]'=300;;;; "
              "'EW2: Level'=123%;;;; 'EW4: Setpoint [Int]'=-2;;;;\n");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
}

TEST(MonitoringPlugin, EveryRunThatCannotReadIsUnknown) {
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string out_begins;
    } cases[] = {
        {"profile missing", {"Gone.txt", "Input,No=1"}, "S7 UNKNOWN - Error 1006: Profile "},
        {"keys missing", {"Empty.txt", "Input,No=1"}, "S7 UNKNOWN - Error 1007: Profile Parameters invalid..."},
        {"connection refused",
         {"Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - Unit Connection: SPS TCP : Connection refused"},
        {"selection reads nothing", {"Refused.txt", "Input"}, "S7 UNKNOWN - Error 1010: Selection 'Input'"},
        {"value that does not parse", {"Refused.txt", "Input,No=x"}, "S7 UNKNOWN - Error 1009: "},
        {"timeout zero",
         {"-t", "0", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - -t takes whole seconds from 1 to 30, not '0'\n"},
        {"timeout too long",
         {"--timeout", "31", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - -t takes whole seconds from 1 to 30, not '31'\n"},
        {"timeout no number",
         {"-t", "soon", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - -t takes whole seconds from 1 to 30, not 'soon'\n"},
        {"timeout without seconds", {"-t"}, "S7 UNKNOWN - -t takes whole seconds from 1 to 30, not ''\n"},
        // The bounds are taken: the run goes on to the controller.
        {"timeout of the longest, 30 s",
         {"-t", "30", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - Unit Connection: SPS TCP : Connection refused"},
        // The retry's pause ends at the run time limit, which the message names.
        {"timeout of the shortest, 1 s",
         {"--timeout", "1", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - Unit Connection: SPS Run time limit of 1 s reached\n"},
        {"unknown option",
         {"-w", "80", "Refused.txt", "Input,No=1"},
         "S7 UNKNOWN - Unknown option '-w'; usage: check_brimtoquel [-t SECONDS] PROFILE SELECTION [Profiler.Prf] "
         "[,TYPE]\n"},
        {"help", {"--help"}, "usage: check_brimtoquel [-t SECONDS] PROFILE SELECTION"},
        {"version", {"-V"}, "check_brimtoquel "},
    };
    TempDir dir;
    dir.write("Empty.txt", "Description: nothing else\r\n");
    // Nothing listens on the range's last address.
    dir.write("Refused.txt", controller_profile(address(4), "* EW0: Flow\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ProcessResult r = run_plugin(dir, c.args);
        EXPECT_EQ(r.out.rfind(c.out_begins, 0), 0u) << r.out;
        EXPECT_EQ(r.out.find('\r'), std::string::npos) << r.out;
        EXPECT_EQ(r.exit_code, 3);
    }
}

TEST(MonitoringPlugin, TimeoutShortensTheRunTimeLimitAndNamesTheStep) {
    // A controller that never answers the read: only the run time limit ends it.
    hostile::HostilePeer peer(
        address(1), {{hostile::connection_confirm()}, {hostile::setup_reply()}, {hostile::clock_reply()}, {""}});
    ASSERT_EQ(peer.error(), "");
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address(1), "* EW0: Flow\r\n"));
    const ProcessResult r = run_plugin(dir, {"-t", "2", "Plc1.txt", "Input,Strt=0,No=1"});
    peer.stop();
    EXPECT_EQ(r.out, "S7 UNKNOWN - Multiread Vars: SPS Run time limit of 2 s reached\n");
    EXPECT_EQ(r.exit_code, 3);
}

}  // namespace
