// ",State": the CPU's run state as a last channel, asked of Snap7's own
// server in RUN and in STOP; a LOGO! is not asked.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

const char* const words = "* EW0: Pump;rpm\r\n* EW2: Level;mm\r\n";

struct Served {
    Served(const loopback::Range& range, int index, bool stopped)
        : address(loopback::address(range, index)), served(address, memory_of({"EB0=00 07 01 2C"})) {
        served.simulator.set_cpu_stopped(stopped);
        dir.write("Plc1.txt", controller_profile(address, words));
    }
    std::string address;
    ServedSimulator served;
    TempDir dir;
};

// The trace from the clock read on.
Lines trace_from_clock(const TempDir& dir) {
    const Lines lines = trace_messages(dir.read("Profiler.Trc"));
    const auto clock = std::find_if(lines.begin(), lines.end(),
                                    [](const std::string& line) { return line.rfind("PDU Date/Time: ", 0) == 0; });
    return Lines(clock, lines.end());
}

TEST(CpuState, RunAndStopInEveryFlavour) {
    struct Case {
        bool stopped;
        const char* state_line;  // the trace line after the clock
        const char* outputs[3];
    } cases[] = {
        {false,
         "SPS CPU-Status: RUN",
         {"\r\n<Prtg>\r\n"
          "\r\n<Result><Channel>EW0: Pump</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>rpm</CustomUnit>\r\n"
          "<Value>7</Value></Result>\r\n"
          "\r\n<Result><Channel>EW2: Level</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>mm</CustomUnit>\r\n"
          "<Value>300</Value></Result>\r\n"
          "\r\n<Result><Channel>CPU: Run</Channel>\r\n<Value>1</Value></Result>\r\n"
          "\r\n<Text>(SPS) Boiler house: Word-Values for Input</Text>\r\n\r\n</Prtg>\r\n\r\n",
          "Message.EW0: Pump: EW0: Pump (rpm)\r\nStatistic.EW0: Pump: 7\r\n\r\n"
          "Message.EW2: Level: EW2: Level (mm)\r\nStatistic.EW2: Level: 300\r\n\r\n"
          "Message.CPU: Run: CPU: Run (#)\r\nStatistic.CPU: Run: 1\r\n\r\n"
          "# (SPS) Boiler house: Word-Values for Input\r\n\r\n",
          "ConText.EW0__Pump 7, <EW0: Pump (rpm)>\r\n"
          "ConText.EW2__Level 300, <EW2: Level (mm)>\r\n"
          "ConText.CPU__Run 1, <CPU: Run (#)>\r\n"
          "# (SPS) Boiler house: Word-Values for Input\r\n\r\n"}},
        {true,
         "SPS CPU-Status: STOP",
         {"\r\n<Prtg>\r\n"
          "\r\n<Result><Channel>EW0: Pump</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>rpm</CustomUnit>\r\n"
          "<Value>7</Value></Result>\r\n"
          "\r\n<Result><Channel>EW2: Level</Channel>\r\n<Unit>Custom</Unit>\r\n<CustomUnit>mm</CustomUnit>\r\n"
          "<Value>300</Value></Result>\r\n"
          "\r\n<Result><Channel>CPU: Run</Channel>\r\n<Warning>1</Warning>\r\n<Value>0</Value></Result>\r\n"
          "\r\n<Text>(SPS) Boiler house: Word-Values for Input - CPU in STOP: values are frozen</Text>\r\n"
          "\r\n</Prtg>\r\n\r\n",
          "Message.EW0: Pump: EW0: Pump (rpm)\r\nStatistic.EW0: Pump: 7\r\n\r\n"
          "Message.EW2: Level: EW2: Level (mm)\r\nStatistic.EW2: Level: 300\r\n\r\n"
          "Message.CPU: Run: CPU: Run (#)\r\nStatistic.CPU: Run: 0\r\n\r\n"
          "# (SPS) Boiler house: Word-Values for Input - CPU in STOP: values are frozen\r\n\r\n",
          "ConText.EW0__Pump 7, <EW0: Pump (rpm)>\r\n"
          "ConText.EW2__Level 300, <EW2: Level (mm)>\r\n"
          "ConText.CPU__Run 0, <CPU: Run (#)>\r\n"
          "# (SPS) Boiler house: Word-Values for Input - CPU in STOP: values are frozen\r\n\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state_line);
        Served s(loopback::cpu_state, c.stopped ? 1 : 0, c.stopped);
        for (int i = 0; i < 3; ++i) {
            const ProcessResult r =
                run_in(s.dir, all_programs[i], {"Plc1.txt", "Input,Strt=0,State,No=2", "Profiler.Prf"});
            EXPECT_EQ(r.out, c.outputs[i]) << all_programs[i].name;
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.exit_code, 0);
            const Lines trace = trace_from_clock(s.dir);
            ASSERT_GE(trace.size(), 3u);
            EXPECT_EQ(trace[1], c.state_line);
            EXPECT_EQ(trace[2], "VAR xPrx=Input,Strt=0,State,No=2 ");
        }
    }
}

TEST(CpuState, StopIsAWarningForTheMonitoringPluginAndWithoutTheOptionNothingIsAsked) {
    Served s(loopback::cpu_state_more, 0, true);
    const ProcessResult r = run_in(s.dir, plugin_program, {"Plc1.txt", "Input,Strt=0,No=1,State"});
    EXPECT_EQ(r.out,
              "S7 WARNING - (SPS) Boiler house: Word-Values for Input - CPU in STOP: values are frozen"
              " | 'EW0: Pump [rpm]'=7;;;; 'CPU: Run'=0;;;0;1\nCPU: Run = 0 (CPU in STOP)\n");
    EXPECT_EQ(r.exit_code, 1);

    const ProcessResult without = run_in(s.dir, context_program, {"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf"});
    EXPECT_EQ(without.out,
              "ConText.EW0__Pump 7, <EW0: Pump (rpm)>\r\n# (SPS) Boiler house: Word-Values for Input\r\n\r\n");
    const Lines trace = trace_from_clock(s.dir);
    ASSERT_GE(trace.size(), 2u);
    EXPECT_EQ(trace[1], "VAR xPrx=Input,Strt=0,No=1 ");
}

TEST(CpuState, ALogoIsNotAskedAndTheTraceSaysWhy) {
    Served s(loopback::cpu_state_more, 1, false);
    s.dir.write("Logo.txt", "IP-Addr....: " + s.address +
                                "\r\nSPS-Rack...: 0\r\nSPS-Slot...: 0\r\nSPS-Type...: LOGO!\r\n"
                                "SPS-Local..: 02.00\r\nSPS-Remote.: 20.00\r\nDescription: Pump\r\n* EW0: Runs\r\n");
    const ProcessResult r = run_in(s.dir, context_program, {"Logo.txt", "Input,Strt=0,No=1,State", "Profiler.Prf"});
    EXPECT_EQ(r.out, "ConText.EW0__Runs 7, <EW0: Runs (Int)>\r\n# (SPS) Pump: Word-Values for Input\r\n\r\n");
    const Lines lines = trace_messages(s.dir.read("Profiler.Trc"));
    const auto negotiated = std::find(lines.begin(), lines.end(), "PDU Negotiated = 480");
    ASSERT_NE(negotiated, lines.end());
    ASSERT_GE(lines.end() - negotiated, 3);
    EXPECT_EQ(negotiated[1], "Wrn ,State: a LOGO! tells no run state: no channel CPU: Run");
    EXPECT_EQ(negotiated[2], "VAR xPrx=Input,Strt=0,No=1,State ");
}

}  // namespace
