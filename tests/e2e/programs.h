// The built sensor programs, and a working directory to run them in.
//
// With BRIMTOQUEL_E2E_WINDOWS_DIR set, the same cases run the Windows
// programs from that directory instead, started through the runner named by
// BRIMTOQUEL_E2E_RUNNER (such as wine).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/process.h"
#include "support/temp_dir.h"
#include "support/xml_check.h"

struct Program {
    const char* name;     // of its format
    const char* path;     // the Linux build
    const char* program;  // file name without extension
};

inline const Program xml_program{"xml", BRIMTOQUEL_XML_PROGRAM, "brimtoquel"};
inline const Program statistic_program{"statistic", BRIMTOQUEL_STATISTIC_PROGRAM, "brimtoquel-statistic"};
inline const Program context_program{"context", BRIMTOQUEL_CONTEXT_PROGRAM, "brimtoquel-context"};
inline const Program all_programs[] = {xml_program, statistic_program, context_program};
// The monitoring plugin: the same run, another kind of output.
inline const Program plugin_program{"plugin", BRIMTOQUEL_PLUGIN_PROGRAM, "check_brimtoquel"};

inline bool testing_windows_programs() { return std::getenv("BRIMTOQUEL_E2E_WINDOWS_DIR") != nullptr; }

// A start of a Windows program that failed without a word is Wine's (see
// SilentFailure); a native program's is its own.
inline SilentFailure silent_failure_of_a_start() {
    return testing_windows_programs() ? SilentFailure::starts_again : SilentFailure::is_the_result;
}

// The program to start and its arguments.
inline std::pair<std::string, std::vector<std::string>> command_for(const Program& program,
                                                                    const std::vector<std::string>& args) {
    const char* windows_dir = std::getenv("BRIMTOQUEL_E2E_WINDOWS_DIR");
    if (!windows_dir) return {program.path, args};
    const char* runner = std::getenv("BRIMTOQUEL_E2E_RUNNER");
    std::vector<std::string> runner_args{std::string(windows_dir) + "/" + program.program + ".exe"};
    runner_args.insert(runner_args.end(), args.begin(), args.end());
    return {runner ? runner : "/usr/bin/wine", runner_args};
}

// Whatever the XML program writes in its own format must be a document PRTG
// can read; the help and version texts, and nothing at all, are no document.
inline void expect_readable_by_prtg(const Program& program, const std::string& out,
                                    const std::vector<std::string>& args = {}) {
    if (std::string(program.name) != "xml" || out.empty() || out.rfind("usage: ", 0) == 0 ||
        out.rfind("brimtoquel ", 0) == 0)
        return;
    for (const std::string& arg : args)
        if (arg.rfind("--format=", 0) == 0) return;
    EXPECT_EQ(xml_problem(out), "") << out;
}

inline ProcessResult run_in(const TempDir& dir, const Program& program, const std::vector<std::string>& args) {
    const auto [file, file_args] = command_for(program, args);
    ProcessResult result = run_program(file, file_args, dir.path(), silent_failure_of_a_start());
    expect_readable_by_prtg(program, result.out, args);
    return result;
}

// Runs each of the three sensor programs in dir with args: each prints its
// own expected document; a run without failure writes nothing to standard
// error and exits 0, one with a failure names it there and exits 1.
inline void expect_every_program(const TempDir& dir, const std::vector<std::string>& args,
                                 const std::string (&expected)[3], const std::string& failure = "") {
    for (int i = 0; i < 3; ++i) {
        const ProcessResult r = run_in(dir, all_programs[i], args);
        EXPECT_EQ(r.out, expected[i]) << all_programs[i].name;
        EXPECT_EQ(r.err, failure.empty() ? "" : std::string(all_programs[i].program) + ": " + failure + "\r\n")
            << all_programs[i].name;
        EXPECT_EQ(r.exit_code, failure.empty() ? 0 : 1) << all_programs[i].name;
    }
}

inline std::unique_ptr<Process> start_in(const TempDir& dir, const Program& program,
                                         const std::vector<std::string>& args) {
    const auto [file, file_args] = command_for(program, args);
    return std::make_unique<Process>(file, file_args, dir.path(), silent_failure_of_a_start());
}

// A path in the working directory as the program under test spells it; Wine
// shows the Linux root as drive Z:.
inline std::string program_path(const TempDir& dir, const std::string& name) {
    if (!testing_windows_programs()) return dir.path() + "/" + name;
    std::string path = "Z:" + dir.path() + "/" + name;
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// What a traced run that could not open the trace file says on standard
// error, after the reason it was given.
inline std::string trace_file_error(const Program& program, const TempDir& dir, const std::string& reason) {
    return std::string(program.program) + ": the trace file " + program_path(dir, "Profiler.Trc") +
           " could not be opened: " + reason + "\r\n";
}
inline const char* const held_by_another_run = "another process holds it open, such as a traced run at the same time";

// What a traced run turned away by another run's trace file writes.
inline std::string turned_away_output(const Program& program) {
    return std::string(program.name) == "xml"
               ? "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>* Trace-File failed...</Text>\r\n\r\n</Prtg>\r\n"
               : "* Trace-File failed...\r\n";
}

// A profile for a controller at the given address.
inline std::string controller_profile(const std::string& address, const std::string& more = "") {
    return "IP-Addr....: " + address + "\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Boiler house\r\n" + more;
}
