// --format= and --output= in a whole run against the scripted client: where
// they may stand, that the parameter line never sees them, a wrong one as a
// usage error, and the document in the file; and the keys and type names
// the run gives its channels.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "formats/format_registry.h"
#include "run/run_sequence.h"
#include "support/fake_snap7.h"
#include "support/json_check.h"
#include "support/rendered.h"
#include "support/temp_dir.h"
#include "support/trace_capture.h"
#include "text/failure.h"

namespace {

using Lines = std::vector<std::string>;

// EW4 beyond its warn limit, EW6 and its bit E6.1, and the run state.
const char* const profile =
    "IP-Addr....: 192.0.2.10\r\n"
    "SPS-Rack...: 0\r\n"
    "SPS-Slot...: 2\r\n"
    "Description: Boiler house\r\n"
    "* EW4: Pressure;bar;Int;warn>200\r\n"
    "* EW6: Valve;%\r\n"
    "* E6.1: Pump\r\n";

const std::string boiler_json =
    R"({"controller":"Boiler house","selection":"Input,Strt=4,No=2,State","status":"warning",)"
    R"("text":"(SPS) Boiler house: Word-Values for Input","channels":[)"
    R"({"key":"EW4","name":"Pressure","value":300,"unit":"bar","type":"Int","state":"warning",)"
    R"("reason":"warn above 200","limits":{"warn_above":200}},)"
    R"({"key":"EW6","name":"Valve","value":512,"unit":"%","type":"Int","state":"ok","limits":{}},)"
    R"({"key":"E6.1","name":"Pump","value":1,"unit":"Bool","type":"Bool","state":"ok","limits":{}},)"
    R"({"key":"CPU","name":"Run","value":1,"unit":"","type":"Bool","state":"ok","limits":{}}],)"
    R"("values":{"EW4":300,"EW6":512,"E6.1":1,"CPU":1}})"
    "\n";

class OutputOptions : public ::testing::Test {
protected:
    void SetUp() override {
        startup.base_directory = dir.path();
        startup.retry_pause_ms = 0;
        dir.write("Plc1.txt", profile);
    }
    // A whole run as the program makes it, the options taken first; the
    // document in the format it is written in.
    std::string run(Lines args, run::StartUp& used) {
        fake::reset();
        fake::script().item_bytes[0] = {0x01, 0x2C, 0x02, 0x00};
        results = run::Results();
        used = startup;
        if (run::choose_output(used, results, args)) run::run_sensor(used, results, args);
        return run::output_format(used).render(results.document);
    }
    std::string run(const Lines& args) {
        run::StartUp used;
        return run(args, used);
    }

    TempDir dir;
    run::StartUp startup;
    run::Results results;
};

TEST_F(OutputOptions, TheFormatStandsAnywhereAndTheRunGivesEachChannelItsKeyAndType) {
    const Lines cases[] = {
        {"--format=json", "Plc1.txt", "Input,Strt=4,No=2,State"},
        {"Plc1.txt", "--format=json", "Input,Strt=4,No=2,State"},
        {"Plc1.txt", "Input,Strt=4,No=2,State", "--format=json"},
        {"--format=context", "Plc1.txt", "Input,Strt=4,No=2,State", "--format=json"},
    };
    for (const Lines& args : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const std::string json = run(args);
        EXPECT_EQ(json, boiler_json);
        EXPECT_EQ(json_problem(json), "");
    }
    // Each program's own format, whatever it is.
    for (const std::string_view own : {"prtg", "statistic", "context", "plugin"}) {
        startup.format = own;
        EXPECT_EQ(run({"Plc1.txt", "Input,Strt=4,No=2,State", "--format=json"}), boiler_json) << own;
    }
}

TEST_F(OutputOptions, TheOptionsNeverReachTheParameterLine) {
    run({"Plc1.txt", "Input,Strt=4,No=1", "Profiler.Prf"});
    const Lines plain = trace_messages(dir.read("Profiler.Trc"));
    run({"--output=" + dir.file("s7.json"), "Plc1.txt", "--format=json", "Input,Strt=4,No=1", "Profiler.Prf"});
    const Lines with_options = trace_messages(dir.read("Profiler.Trc"));
    const auto params = [](const Lines& trace) {
        const auto line = std::find_if(trace.begin(), trace.end(),
                                       [](const std::string& l) { return l.rfind("QEL Params: ", 0) == 0; });
        return line == trace.end() ? std::string("<none>") : *line;
    };
    EXPECT_EQ(params(plain), "QEL Params: Plc1.txt Input,Strt=4,No=1 Profiler.Prf");
    EXPECT_EQ(params(with_options), params(plain));
    EXPECT_EQ(with_options, plain);
}

// A usage error, as the program's other ones: in its own format, before
// anything connects.
TEST_F(OutputOptions, AWrongOptionIsAUsageErrorInTheProgramsOwnFormat) {
    const std::string names = "prtg, statistic, context, plugin, json, zabbix-discovery, prometheus, checkmk, influx";
    const struct Case {
        std::string_view own;
        Lines args;
        std::string document;
        int exit_code;
    } cases[] = {
        {"prtg",
         {"Plc1.txt", "Input,No=1", "--format=xml"},
         "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Unknown format in '--format=xml': write --format=NAME, NAME one "
         "of " +
             names + "</Text>\r\n\r\n</Prtg>\r\n",
         0},
        {"plugin",
         {"--format=JSON", "Plc1.txt", "Input,No=1"},
         "S7 UNKNOWN - Unknown format in '--format=JSON': write --format=NAME, NAME one of " + names + "\n",
         3},
        // Written as a separate word the name would be taken for the profile.
        {"context",
         {"--format", "json", "Plc1.txt", "Input,No=1"},
         "Unknown format in '--format': write --format=NAME, NAME one of " + names + "\r\n",
         0},
        {"statistic", {"Plc1.txt", "Input,No=1", "--output="}, "No file in '--output=': write --output=FILE\r\n", 0},
        {"plugin",
         {"--output", "Plc1.txt", "Input,No=1"},
         "S7 UNKNOWN - No file in '--output': write --output=FILE\n",
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        startup.format = c.own;
        run::StartUp used;
        EXPECT_EQ(run(c.args, used), c.document);
        EXPECT_EQ(run::output_format(used).exit_code(results.document, 0), c.exit_code);
        EXPECT_EQ(fake::record().creates, 0);
    }
}

TEST_F(OutputOptions, HelpNamesEveryFormat) {
    for (const std::string_view own : {"prtg", "plugin"}) {
        startup.format = own;
        const std::string help = run({"--help"});
        for (const formats::RegisteredFormat& row : formats::registered_formats())
            EXPECT_NE(help.find(std::string(row.name)), std::string::npos) << own << ": " << row.name;
        EXPECT_NE(help.find("--output=FILE"), std::string::npos) << own;
    }
}

// The document goes to the file, replacing it; help still goes to whoever
// asked for it.
TEST_F(OutputOptions, TheDocumentGoesToTheFileWhole) {
    dir.write("s7.json", "an older and much longer document\n");
    run::StartUp used;
    run({"Plc1.txt", "Input,Strt=4,No=2,State", "--format=json", "--output=" + dir.file("s7.json")}, used);
    EXPECT_EQ(used.output_file, dir.file("s7.json"));
    run::write_document(used, results);
    EXPECT_TRUE(results.document.delivered);
    EXPECT_EQ(dir.read("s7.json"), boiler_json);
    EXPECT_EQ(run::output_format(used).exit_code(results.document, 0), 0);
    Lines left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (Lines{"Plc1.txt", "s7.json"}));

    // A file that cannot be written is the failure exit, with nothing written.
    run({"Plc1.txt", "Input,Strt=4,No=1", "--format=json", "--output=" + dir.file("missing/s7.json")}, used);
    EXPECT_THROW(run::write_document(used, results), IoFailure);
    EXPECT_FALSE(results.document.delivered);
    EXPECT_EQ(run::output_format(used).exit_code(results.document, 1), 1);
    EXPECT_FALSE(std::filesystem::exists(dir.file("missing")));
}

}  // namespace
