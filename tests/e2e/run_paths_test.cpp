// The paths of a run that end before the controller is reached, run through
// the built programs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "e2e/programs.h"
#include "support/trace_capture.h"

namespace {

// The XML document of Error 1007 for a profile without a value for key.
std::string error_1007_xml(const std::string& key) {
    return "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1007: Profile Parameters invalid... - no value for " + key +
           "</Text>\r\n\r\n</Prtg>\r\n";
}

std::string error_1006(const Program& program, const std::string& path) {
    const std::string message = "Error 1006: Profile " + path + " missing...";
    if (std::string(program.name) != "xml") return message + "\r\n";
    return "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>" + message + "</Text>\r\n\r\n</Prtg>\r\n";
}

TEST(RunPaths, MissingProfileIsReportedInEveryFlavour) {
    TempDir dir;
    std::filesystem::create_directory(dir.file("Folder.Prf"));
    struct Case {
        std::vector<std::string> args;
        std::string path;
    } cases[] = {
        {{"Plc1.txt", "Input,No=1", "Profiler.Prf"}, program_path(dir, "Plc1.txt")},
        {{}, program_path(dir, "")},
        {{"Folder.Prf", "Input"}, program_path(dir, "Folder.Prf")},  // a directory is no profile
    };
    for (const Program& program : all_programs) {
        for (const Case& c : cases) {
            const ProcessResult r = run_in(dir, program, c.args);
            EXPECT_EQ(r.out, error_1006(program, c.path)) << program.name << " " << c.path;
            // Started without arguments, it says where to look.
            EXPECT_EQ(r.err,
                      c.args.empty() ? std::string(program.program) + ": no arguments given: see --help\r\n" : "")
                << program.name;
            EXPECT_EQ(r.exit_code, 0);
        }
    }
    EXPECT_FALSE(dir.exists("Profiler.Trc"));
}

TEST(RunPaths, IncompleteProfileLeavesAnEmptyTraceFile) {
    TempDir dir;
    dir.write("Plc1.txt", "IP-Addr....: 127.0.0.1\r\nSPS-Rack...: 0\r\n");
    dir.write("Profiler.Trc", "lines of an earlier run\r\n");
    const ProcessResult r = run_in(dir, xml_program, {"Plc1.txt", "Input,No=1", "Profiler.Prf"});
    EXPECT_EQ(r.out, error_1007_xml("SPS-Slot...:"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_TRUE(dir.exists("Profiler.Trc"));
    EXPECT_EQ(dir.read("Profiler.Trc"), "");

    const ProcessResult context = run_in(dir, context_program, {"Plc1.txt", "Input,No=1"});
    EXPECT_EQ(context.out, "Error 1007: Profile Parameters invalid... - no value for SPS-Slot...:\r\n");
    // Standard error tells a person which keys to fill in.
    const std::string lacks = "brimtoquel-context: Error 1007: the profile ";
    EXPECT_EQ(context.err.rfind(lacks, 0), 0u) << context.err;
    const std::string tail = "Plc1.txt has no value for SPS-Slot...:\r\n";  // the path as the platform writes it
    EXPECT_TRUE(context.err.size() > tail.size() && context.err.substr(context.err.size() - tail.size()) == tail)
        << context.err;

    // A key written without its blank sets nothing, and the error says so.
    dir.write("Plc2.txt", "IP-Addr....:127.0.0.1\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\n");
    const ProcessResult statistic = run_in(dir, statistic_program, {"Plc2.txt", "Input,No=1"});
    EXPECT_EQ(statistic.out,
              "Error 1007: Profile Parameters invalid... - no value for IP-Addr....: (written without the blank after "
              "the colon)\r\n");
}

TEST(RunPaths, TraceFileThatCannotBeCreatedEndsTheRunAfterAPause) {
    // Standard error names the file and why; the monitor's line stays as it was.
    struct Case {
        const char* what;
        void (*make)(const TempDir&);  // what stands at the trace file's path
        std::string reason;
    } cases[] = {
        {"a folder", [](const TempDir& dir) { std::filesystem::create_directory(dir.file("Profiler.Trc")); },
         // Windows refuses to open a folder as a file with "access denied".
         testing_windows_programs() ? "no permission to write it" : "Is a directory"},
        {"a link into a folder that does not exist",
         [](const TempDir& dir) {
             std::filesystem::create_symlink(dir.file("gone/Profiler.Trc"), dir.file("Profiler.Trc"));
         },
         "its folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (testing_windows_programs() && std::string(c.what) != "a folder") continue;  // links are POSIX's
        TempDir dir;
        dir.write("Plc1.txt", controller_profile("127.0.0.1"));
        c.make(dir);
        for (const Program& program : all_programs) {
            const ProcessResult r = run_in(dir, program, {"Plc1.txt", "Input,No=1", "Profiler.Prf"});
            EXPECT_EQ(r.out, turned_away_output(program)) << program.name;
            EXPECT_EQ(r.err, trace_file_error(program, dir, c.reason));
            EXPECT_EQ(r.exit_code, 0);
            EXPECT_GE(r.seconds, 0.99);
        }
    }
}

TEST(RunPaths, TraceFileWithoutPermissionIsNamedSo) {
    if (testing_windows_programs()) GTEST_SKIP() << "runs the Linux programs as another user";
    if (!std::filesystem::exists("/usr/bin/setpriv") || geteuid() != 0) GTEST_SKIP() << "needs root and setpriv";
    // As root every file may be written: the run is started as nobody, who
    // may read the profile but not write root's trace file.
    TempDir dir;
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all | std::filesystem::perms::group_read |
                                                 std::filesystem::perms::group_exec |
                                                 std::filesystem::perms::others_read |
                                                 std::filesystem::perms::others_exec);
    dir.write("Plc1.txt", controller_profile("127.0.0.1"));
    dir.write("Profiler.Trc", "an earlier run's lines\r\n");
    const ProcessResult r = run_program("/usr/bin/setpriv",
                                        {"--reuid=65534", "--regid=65534", "--clear-groups", context_program.path,
                                         "Plc1.txt", "Input,No=1", "Profiler.Prf"},
                                        dir.path());
    EXPECT_EQ(r.out, turned_away_output(context_program));
    EXPECT_EQ(r.err, trace_file_error(context_program, dir, "no permission to write it"));
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.read("Profiler.Trc"), "an earlier run's lines\r\n");
}

TEST(RunPaths, NumbersThatDoNotParseEndTheRunWithExitCodeOne) {
    TempDir dir;
    dir.write("Plc1.txt", controller_profile("127.0.0.1", "* EW0: Flow\r\n* EW2 : Level\r\n"));
    dir.write("Rack.txt", "IP-Addr....: 127.0.0.1\r\nSPS-Rack...: one\r\nSPS-Slot...: 2\r\n");
    struct Case {
        std::vector<std::string> args;
        const char* failure;  // as standard error reports it, after the program's name
    } cases[] = {
        // The selection's numbers say what to write instead.
        {{"Plc1.txt", "Output,Strt=4"},
         "not an integer: '4 ' (selection ,Strt=) - the number after ,Strt= ends at a comma, so ,Strt= cannot be the "
         "last option: e.g. Output,Strt=4,No=1"},
        {{"Plc1.txt", "Input,Strt=0", ",No=2"},
         "not an integer: '0 ' (selection ,Strt=) - a blank ends the selection: remove it and write "
         "Input,Strt=0,No=2"},
        {{"Plc1.txt", "OverView,Group=40,No=2"},
         "not an integer: '40,No=2' (selection ,Group=) - the number after ,Group= ends at the blank, so ,Group= must "
         "be the last option: write OverView,Group=40"},
        {{"Plc1.txt", "DBase=5", "Profiler.Prf"},
         "not an integer: '5 Profiler.Prf' (selection DBase=) - the block number after DBase= ends at a comma: e.g. "
         "DBase=5,Strt=0,No=1"},
        {{"Plc1.txt", "Output,No=eight"},
         "not an integer: 'eight' (selection ,No=) - write a whole number after ,No= (decimal, or hexadecimal after $ "
         "or 0x), e.g. ,No=8"},
        {{"Plc1.txt", "Input,Strt=0,No=2", "Profiler.Prf"},
         "not an integer: '2 ' (profile line 6, word address)"},  // "* EW2 :"
        {{"Rack.txt", "Output,No=1"}, "not an integer: 'one' (profile line 2, SPS-Rack...:)"},
    };
    for (const Case& c : cases) {
        const std::string failure = c.failure;
        for (const Program& program : all_programs) {
            const ProcessResult r = run_in(dir, program, c.args);
            // The monitor reads the failure in a document of its own kind.
            const std::string document =
                std::string(program.name) == "xml"
                    ? "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Error 1009: " + failure + "</Text>\r\n\r\n</Prtg>\r\n"
                    : "Error 1009: " + failure + "\r\n";
            EXPECT_EQ(r.out, document) << program.name;
            EXPECT_EQ(r.err, std::string(program.program) + ": " + failure + "\r\n");
            EXPECT_EQ(r.exit_code, 1);
        }
    }
}

TEST(RunPaths, StandardOutputThatCannotBeWrittenIsAFailure) {
    if (testing_windows_programs()) GTEST_SKIP() << "/dev/full is Linux's";
    TempDir dir;
    const ProcessResult r = run_program(
        "/bin/sh", {"-c", std::string("exec '") + BRIMTOQUEL_XML_PROGRAM + "' Plc1.txt Input >/dev/full"}, dir.path());
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind("brimtoquel: I/O error: ", 0), 0u) << r.err;
}

TEST(RunPaths, AClosedStandardErrorIsNoPlaceForTheTrace) {
    if (testing_windows_programs()) GTEST_SKIP() << "a closed descriptor is a POSIX case";
    // Started with standard error closed, a traced run that reports a
    // diagnostic there: were descriptor 2 free, the trace file would take it
    // and the diagnostic would land in the trace.
    TempDir dir;
    dir.write("Plc1.txt", "IP-Addr....: 192.0.2.10\r\nSPS-Slot...: 2\r\n");
    const ProcessResult r = run_program(
        "/bin/sh", {"-c", "exec \"$0\" \"$@\" 2>&-", xml_program.path, "Plc1.txt", "Input,Strt=0,No=1", "Profiler.Prf"},
        dir.path());
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, error_1007_xml("SPS-Rack...:"));
    const std::string trace = dir.read("Profiler.Trc");
    EXPECT_TRUE(std::filesystem::exists(dir.file("Profiler.Trc")));
    EXPECT_EQ(trace.find("brimtoquel:"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("SPS-Rack"), std::string::npos) << trace;
}

}  // namespace
