// Two traced runs started together in one directory, against the simulator
// on 127.0.0.65: the trace file is held by one run at a time, so either one
// of them is turned away or they ran one after the other, and the file always
// holds exactly one whole run.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <thread>

#include "e2e/programs.h"
#include "sim/plc_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

const std::string turned_away = "* Trace-File failed...\r\n";

// The trace of a whole good run; the controller clock is the host's, so only
// its shape is compared.
bool is_whole_run(Lines trace, const std::string& params) {
    if (trace.size() != 16) return false;
    if (!std::regex_match(trace[9], std::regex(R"(PDU Date/Time: \d\d\.\d\d\.\d\d \d\d:\d\d)"))) return false;
    trace[9] = "<clock>";
    return trace == Lines{"QEL Brimtoquel Ver 3.3 / 18.01.24",
                          "QEL Params: " + params,
                          "QEL IP=127.0.0.65,SPS=",
                          "SPS Starting Connection...",
                          "SPS Connection-Type: PG",
                          "SPS Unit Connection: OK",
                          "SPS Connected: 127.0.0.65 Rack=0, Slot=2",
                          "PDU Requested = 480",
                          "PDU Negotiated = 480",
                          "<clock>",
                          "VAR xPrx=Input,Strt=0,No=1 ",
                          "VAR xFrm=0,xCnt=2,xTyp=Input",
                          "SPS Multiread Vars: OK",
                          "DMP Input-Bytes...",
                          "DMP 01 2C  .. .. .. .. .. .. .. .. .. .. .. ..",
                          "SPS Ending Connection..."};
}

struct Started {
    std::string params;    // as the trace shows them
    std::string out_file;  // in the outputs directory
    std::future<ProcessResult> result;
};

// Standard output goes to a file, so that a run turned away is seen as such
// at once and not only when its pause has ended.
Started start(const TempDir& dir, const TempDir& outputs, const Program& program, const std::string& marker) {
    const auto [file, args] = command_for(program, {"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf", marker});
    std::string command = "exec '" + file + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + outputs.file(marker) + "'";
    auto process = std::make_shared<Process>("/bin/sh", std::vector<std::string>{"-c", command}, dir.path());
    return {"Plc1.txt Input,Strt=0,No=1 Profiler.Prf " + marker, marker,
            std::async(std::launch::async, [process] { return process->wait(); })};
}

bool ended(const Started& run) { return run.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

TEST(ConcurrentTrace, TwoTracedRunsAtOnceNeverShareTheTraceFile) {
    sim::Memory memory;
    ASSERT_EQ(sim::apply_assignment(memory, "EB0=01 2C"), "");
    sim::PlcSimulator simulator(std::move(memory));
    const sim::StartResult served = simulator.start("127.0.0.65");
    ASSERT_TRUE(served.ok()) << served.text;
    TempDir dir, outputs;
    dir.write("Plc1.txt", controller_profile("127.0.0.65"));

    constexpr int repetitions = 50;
    int one_turned_away = 0;
    std::vector<Started> all;
    for (int rep = 0; rep < repetitions; ++rep) {
        Started a = start(dir, outputs, xml_program, "r" + std::to_string(rep) + "a");
        Started b = start(dir, outputs, context_program, "r" + std::to_string(rep) + "b");
        // A run is settled once it has ended or has been turned away (it
        // then pauses for a second, holding nothing).
        const auto settled = [&](const Started& run) {
            return ended(run) || outputs.read(run.out_file) == turned_away;
        };
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!(settled(a) && settled(b)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(settled(a) && settled(b)) << "repetition " << rep;

        const bool a_away = outputs.read(a.out_file) == turned_away;
        const bool b_away = outputs.read(b.out_file) == turned_away;
        EXPECT_FALSE(a_away && b_away) << "repetition " << rep;
        one_turned_away += a_away || b_away;
        // The file holds one whole run of one that was not turned away; when
        // both ran to the end, the later one's trace replaced the earlier's.
        const Lines trace = trace_messages(dir.read("Profiler.Trc"));
        EXPECT_TRUE((!a_away && is_whole_run(trace, a.params)) || (!b_away && is_whole_run(trace, b.params)))
            << "repetition " << rep << ":\n"
            << dir.read("Profiler.Trc");
        all.push_back(std::move(a));
        all.push_back(std::move(b));
    }
    for (Started& run : all) {
        const ProcessResult r = run.result.get();
        EXPECT_EQ(r.exit_code, 0) << run.params;
        EXPECT_EQ(r.err, "") << run.params;
        const std::string out = outputs.read(run.out_file);
        EXPECT_TRUE(out == turned_away || out.find("<Value>300</Value>") != std::string::npos ||
                    out.find("ConText.EW0__ 300,") != std::string::npos)
            << run.params << ": " << out;
    }
    // Started together, the runs overlap often; without the lock on the
    // file none would ever be turned away.
    EXPECT_GT(one_turned_away, repetitions / 5);
}

}  // namespace
