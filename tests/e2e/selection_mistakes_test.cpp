// Words of the selection that no option matches: the run goes on as if they
// were not there, and standard error and the trace name each with the word it
// most resembles. Against Snap7's own server on 127.0.0.20.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "e2e/programs.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"
#include "support/trace_capture.h"

namespace {

using Lines = std::vector<std::string>;

// The trace with the controller's clock, the host's time, left out.
Lines trace_without_clock(const TempDir& dir) {
    Lines lines = trace_messages(dir.read("Profiler.Trc"));
    for (std::string& line : lines)
        if (std::regex_match(line, std::regex(R"(PDU Date/Time: \d\d\.\d\d\.\d\d \d\d:\d\d)"))) line = "<clock>";
    return lines;
}

TEST(SelectionMistakes, StrayWordsAreNamedAndTheRunGoesOnWithoutThem) {
    const std::string address = loopback::address(loopback::selection_mistakes, 0);
    ServedSimulator served(address, memory_of({"EB0=00 07 01 2C"}));
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address, "* EW0: Pump\r\n* EW2: Level\r\n"));
    for (const Program& program : all_programs) {
        SCOPED_TRACE(program.name);
        const ProcessResult plain = run_in(dir, program, {"Plc1.txt", "Input,Strt=0,No=2", "Profiler.Prf"});
        ASSERT_EQ(plain.exit_code, 0) << plain.err;
        ASSERT_NE(plain.out.find("300"), std::string::npos) << plain.out;

        const ProcessResult stray =
            run_in(dir, program, {"Plc1.txt", "Input,Start=20,Strt=0,No=2,real", "Profiler.Prf", "#,Strt"});
        // The document is the one the selection without them gives.
        EXPECT_EQ(stray.out, plain.out);
        EXPECT_EQ(stray.exit_code, 0);
        const std::string name = program.program;
        EXPECT_EQ(stray.err, name +
                                 ": ,Start=20 is no option of the selection and is left out: did you mean "
                                 ",Strt=20?\r\n" +
                                 name +
                                 ": ,real is no option of the selection and is left out: did you mean ,Real?\r\n");
        EXPECT_EQ(
            trace_without_clock(dir),
            (Lines{"QEL Brimtoquel Ver 3.3 / 18.01.24",
                   "QEL Params: Plc1.txt Input,Start=20,Strt=0,No=2,real Profiler.Prf",  // the note cut off
                   "Wrn ,Start=20 is no option of the selection and is left out: did you mean ,Strt=20?",
                   "Wrn ,real is no option of the selection and is left out: did you mean ,Real?",
                   "QEL IP=" + address + ",SPS=", "SPS Starting Connection...", "SPS Connection-Type: PG",
                   "SPS Unit Connection: OK", "SPS Connected: " + address + " Rack=0, Slot=2", "PDU Requested = 480",
                   "PDU Negotiated = 480", "<clock>", "VAR xPrx=Input,Start=20,Strt=0,No=2,real ",
                   "VAR xFrm=0,xCnt=4,xTyp=Input", "SPS Multiread Vars: OK", "DMP Input-Bytes...",
                   "DMP 00 07 01 2C  .. .. .. .. .. .. .. .. .. ..", "SPS Ending Connection..."}));
    }
}

TEST(SelectionMistakes, AMisspeltAreaWordIsNamedBesideTheErrorThatEndsTheRun) {
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(loopback::address(loopback::nobody, 0)));
    const std::string error =
        "Error 1010: Selection 'Inptu,Strt=0,No=2' names no area: Input, Output, Merker, "
        "DBase=n or OverView, followed by its options";
    for (const Program& program : all_programs) {
        SCOPED_TRACE(program.name);
        const ProcessResult r = run_in(dir, program, {"Plc1.txt", "Inptu,Strt=0,No=2"});
        EXPECT_EQ(r.out, std::string(program.name) == "xml"
                             ? "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>" + error + "</Text>\r\n\r\n</Prtg>\r\n"
                             : error + "\r\n");
        EXPECT_EQ(r.err, std::string(program.program) + ": Inptu is no area word: did you mean Input?\r\n");
        EXPECT_EQ(r.exit_code, 0);
    }
}

}  // namespace
