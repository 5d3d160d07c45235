// Traced runs in one directory, against the simulator on 127.0.0.65 and
// 127.0.0.140: the trace file is held by one run at a time, so a run that
// finds it held is turned away and leaves it alone, and the file always holds
// exactly one whole run.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <regex>
#include <thread>

#include "e2e/held_trace_file.h"
#include "e2e/programs.h"
#include "sim/plc_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

bool is_turned_away(const std::string& out) {
    return out == turned_away_output(xml_program) || out == turned_away_output(context_program);
}

// The trace of a whole good run; the controller clock is the host's, so only
// its shape is compared.
bool is_whole_run(Lines trace, const std::string& params, const std::string& address = "127.0.0.65") {
    if (trace.size() != 16) return false;
    if (!std::regex_match(trace[9], std::regex(R"(PDU Date/Time: \d\d\.\d\d\.\d\d \d\d:\d\d)"))) return false;
    trace[9] = "<clock>";
    return trace == Lines{"QEL Brimtoquel Ver 3.3 / 18.01.24",
                          "QEL Params: " + params,
                          "QEL IP=" + address + ",SPS=",
                          "SPS Starting Connection...",
                          "SPS Connection-Type: PG",
                          "SPS Unit Connection: OK",
                          "SPS Connected: " + address + " Rack=0, Slot=2",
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
    const Program* program;
};

// Standard output goes to a file, so that a run turned away is seen as such
// at once and not only when its pause has ended.
Started start(const TempDir& dir, const TempDir& outputs, const Program& program, const std::string& marker) {
    const auto [file, args] = command_for(program, {"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf", marker});
    std::string command = "exec '" + file + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " >'" + outputs.file(marker) + "'";
    // Standard output goes to the file; a sensor program that fails says so on
    // standard error, so a failure with nothing there wrote nothing at all.
    auto process = std::make_shared<Process>("/bin/sh", std::vector<std::string>{"-c", command}, dir.path(),
                                             silent_failure_of_a_start());
    return {"Plc1.txt Input,Strt=0,No=1 Profiler.Prf " + marker, marker,
            std::async(std::launch::async, [process] { return process->wait(); }), &program};
}

bool ended(const Started& run) { return run.result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }

// The overlap forced: the file is held, as by a first run that still writes,
// for the whole time the second run is started and tries to take it.
TEST(ConcurrentTrace, RunStartedWhileTheTraceFileIsHeldIsTurnedAwayAndLeavesItAlone) {
    sim::Memory memory;
    ASSERT_EQ(sim::apply_assignment(memory, "EB0=01 2C"), "");
    sim::PlcSimulator simulator(std::move(memory));
    const sim::StartResult served = simulator.start("127.0.0.140");
    ASSERT_TRUE(served.ok()) << served.text;
    TempDir dir;
    dir.write("Plc1.txt", controller_profile("127.0.0.140"));
    const std::vector<std::string> args{"Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf"};
    for (const Program& program : all_programs) {
        SCOPED_TRACE(program.name);
        {
            HeldTraceFile held(dir);
            ASSERT_EQ(held.error(), "");
            const ProcessResult second = run_in(dir, program, args);
            EXPECT_EQ(second.out, turned_away_output(program));
            EXPECT_EQ(second.err, trace_file_error(program, dir, held_by_another_run));
            EXPECT_EQ(second.exit_code, 0);
            EXPECT_GE(second.seconds, 0.99);  // the pause before it ends
            EXPECT_EQ(dir.read("Profiler.Trc"), HeldTraceFile::content);
            ASSERT_TRUE(held.release()) << "the file was not held until the second run had ended";
        }
        // Free again, the file is taken by the next run and holds all of it.
        const ProcessResult next = run_in(dir, program, args);
        EXPECT_EQ(next.exit_code, 0);
        EXPECT_NE(next.out.find("300"), std::string::npos) << next.out;
        EXPECT_TRUE(is_whole_run(trace_messages(dir.read("Profiler.Trc")), "Plc1.txt Input,Strt=0,No=1 Profiler.Prf",
                                 "127.0.0.140"))
            << dir.read("Profiler.Trc");
    }
}

TEST(ConcurrentTrace, TwoTracedRunsAtOnceNeverShareTheTraceFile) {
    sim::Memory memory;
    ASSERT_EQ(sim::apply_assignment(memory, "EB0=01 2C"), "");
    sim::PlcSimulator simulator(std::move(memory));
    const sim::StartResult served = simulator.start("127.0.0.65");
    ASSERT_TRUE(served.ok()) << served.text;
    TempDir dir, outputs;
    dir.write("Plc1.txt", controller_profile("127.0.0.65"));

    // How often the two overlap depends on the machine and its load, so it
    // is not counted; the test above forces the overlap.
    constexpr int repetitions = 50;
    std::vector<Started> all;
    for (int rep = 0; rep < repetitions; ++rep) {
        Started a = start(dir, outputs, xml_program, "r" + std::to_string(rep) + "a");
        Started b = start(dir, outputs, context_program, "r" + std::to_string(rep) + "b");
        // A run is settled once it has ended or has been turned away (it
        // then pauses for a second, holding nothing).
        const auto settled = [&](const Started& run) {
            return ended(run) || is_turned_away(outputs.read(run.out_file));
        };
        // Only a guard against a hang: a run ends within Snap7's time-outs.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!(settled(a) && settled(b)) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(settled(a) && settled(b)) << "repetition " << rep;

        const bool a_away = is_turned_away(outputs.read(a.out_file));
        const bool b_away = is_turned_away(outputs.read(b.out_file));
        EXPECT_FALSE(a_away && b_away) << "repetition " << rep;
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
        const std::string out = outputs.read(run.out_file);
        EXPECT_EQ(r.err, is_turned_away(out) ? trace_file_error(*run.program, dir, held_by_another_run) : "")
            << run.params;
        EXPECT_TRUE(is_turned_away(out) || out.find("<Value>300</Value>") != std::string::npos ||
                    out.find("ConText.EW0__ 300,") != std::string::npos)
            << run.params << ": " << out;
    }
}

}  // namespace
