// --format= and --output= with the built programs against the simulator
// (loopback 127.0.0.234-239: one simulator per test, on 234 to 236; nothing
// listens on 239): every program writes any registered format,
// the JSON formats are whole documents on every path a run can end on, and
// --output= replaces the file instead of writing to standard output.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "e2e/programs.h"
#include "support/checkmk_check.h"
#include "support/influx_check.h"
#include "support/json_check.h"
#include "support/loopback_addresses.h"
#include "support/served_simulator.h"

namespace {

std::string address(int index) { return loopback::address(loopback::formats, index); }

const Program every_program[] = {xml_program, statistic_program, context_program, plugin_program};

// Inputs EW0 = 300, EW2 = 123, EW4 = -2.
sim::Memory boiler_memory() { return memory_of({"EB0=01 2C 00 7B FF FE"}); }

const std::string boiler_lines = "* EW0: Pressure;bar;Int;warn>200\r\n* EW2: Level;%\r\n* EW4: Setpoint\r\n";

const std::string boiler_json =
    R"({"controller":"Boiler house","selection":"Input,Strt=0,No=3","status":"warning",)"
    R"("text":"(SPS) Boiler house: Word-Values for Input","channels":[)"
    R"({"key":"EW0","name":"Pressure","value":300,"unit":"bar","type":"Int","state":"warning",)"
    R"("reason":"warn above 200","limits":{"warn_above":200}},)"
    R"({"key":"EW2","name":"Level","value":123,"unit":"%","type":"Int","state":"ok","limits":{}},)"
    R"({"key":"EW4","name":"Setpoint","value":-2,"unit":"Int","type":"Int","state":"ok","limits":{}}],)"
    R"("values":{"EW0":300,"EW2":123,"EW4":-2}})"
    "\n";

const std::string boiler_discovery =
    R"([{"{#KEY}":"EW0","{#NAME}":"Pressure","{#UNIT}":"bar","{#TYPE}":"Int","{#WARN_ABOVE}":"200"},)"
    R"({"{#KEY}":"EW2","{#NAME}":"Level","{#UNIT}":"%","{#TYPE}":"Int"},)"
    R"({"{#KEY}":"EW4","{#NAME}":"Setpoint","{#UNIT}":"Int","{#TYPE}":"Int"}])"
    "\n";

TEST(Formats, EveryProgramWritesTheFormatItIsGivenBeforeOrAfterTheParameters) {
    ServedSimulator served(address(0), boiler_memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address(0), boiler_lines));
    for (const Program& program : every_program) {
        SCOPED_TRACE(program.program);
        const ProcessResult json = run_in(dir, program, {"--format=json", "Plc1.txt", "Input,Strt=0,No=3"});
        EXPECT_EQ(json.out, boiler_json);
        EXPECT_EQ(json_problem(json.out), "");
        EXPECT_EQ(json.err, "");
        EXPECT_EQ(json.exit_code, 0);
        const ProcessResult discovery =
            run_in(dir, program, {"Plc1.txt", "Input,Strt=0,No=3", "--format=zabbix-discovery"});
        EXPECT_EQ(discovery.out, boiler_discovery);
        EXPECT_EQ(json_problem(discovery.out), "");
        EXPECT_EQ(discovery.err, "");
        EXPECT_EQ(discovery.exit_code, 0);
    }
    // The other way round: the plugin's lines from the XML program, with the
    // plugin's exit code.
    const ProcessResult plugin = run_in(dir, xml_program, {"Plc1.txt", "Input,Strt=0,No=3", "--format=plugin"});
    EXPECT_EQ(plugin.out,
              "S7 WARNING - (SPS) Boiler house: Word-Values for Input | 'EW0: Pressure [bar]'=300;~:200;;; "
              "'EW2: Level'=123%;;;; 'EW4: Setpoint [Int]'=-2;;;;\nEW0: Pressure = 300 bar (warn above 200)\n");
    EXPECT_EQ(plugin.exit_code, 1);
}

// A text as a JSON string, a Prometheus label or a line-protocol string
// holds it: the Windows programs' paths have backslashes (the texts here have
// no quote or control character).
std::string in_json(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// Prometheus's, Checkmk's and Telegraf's documents of a good run, from every
// program; the latter two as their grammars' readers take them.
TEST(Formats, MonitorFormatsOfAGoodRun) {
    ServedSimulator served(address(3), boiler_memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address(3), boiler_lines));
    const struct {
        const char* format;
        std::string document;
        std::string (*problem)(std::string_view);
    } shapes[] = {
        {"prometheus",
         "# HELP s7_up 1 when the run read the controller's values, else 0 (s7_error says why).\n"
         "# TYPE s7_up gauge\n"
         R"(s7_up{controller="Boiler house",selection="Input,Strt=0,No=3,State"} 1)"
         "\n# HELP s7_value A value the run read, by its address (key), as the profile names and scales it.\n"
         "# TYPE s7_value gauge\n"
         R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=3,State",key="EW0",name="Pressure",unit="bar"} 300)"
         "\n"
         R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=3,State",key="EW2",name="Level",unit="%"} 123)"
         "\n"
         R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=3,State",key="EW4",name="Setpoint",unit="Int"} -2)"
         "\n# HELP s7_cpu_run 1 when the CPU is in RUN, else 0.\n# TYPE s7_cpu_run gauge\n"
         R"(s7_cpu_run{controller="Boiler house",selection="Input,Strt=0,No=3,State"} 1)"
         "\n# HELP s7_limit A limit from the profile: beyond warn_high or warn_low a value warns, beyond "
         "error_high or error_low it is an error.\n# TYPE s7_limit gauge\n"
         R"(s7_limit{controller="Boiler house",selection="Input,Strt=0,No=3,State",key="EW0",kind="warn_high"} 200)"
         "\n",
         [](std::string_view) { return std::string(); }},
        {"checkmk",
         "1 \"S7 Boiler house\" - (SPS) Boiler house: Word-Values for Input\\nEW0: Pressure = 300 bar (warn above "
         "200)\n"
         "1 \"S7 Boiler house Pressure\" EW0=300;200 EW0: Pressure = 300 bar (warn above 200)\n"
         "0 \"S7 Boiler house Level\" EW2=123 EW2: Level = 123 %\n"
         "0 \"S7 Boiler house Setpoint\" EW4=-2 EW4: Setpoint = -2 Int\n"
         "0 \"S7 Boiler house Run\" CPU=1;;;0;1 CPU: Run = 1\n",
         [](std::string_view text) { return checkmk_problem(text); }},
        {"influx",
         "s7,controller=Boiler\\ house,address=EW0,channel=Pressure,unit=bar value=300,state=\"warning\"\n"
         "s7,controller=Boiler\\ house,address=EW2,channel=Level,unit=% value=123,state=\"ok\"\n"
         "s7,controller=Boiler\\ house,address=EW4,channel=Setpoint,unit=Int value=-2,state=\"ok\"\n"
         "s7,controller=Boiler\\ house,address=CPU,channel=Run value=1,state=\"ok\"\n"
         "s7_run,controller=Boiler\\ house,selection=Input\\,Strt\\=0\\,No\\=3\\,State ok=true,status=\"warning\","
         "message=\"(SPS) Boiler house: Word-Values for Input\"\n",
         [](std::string_view text) { return influx_problem(text); }},
    };
    for (const Program& program : every_program) {
        for (const auto& shape : shapes) {
            SCOPED_TRACE(std::string(program.program) + " " + shape.format);
            const ProcessResult r =
                run_in(dir, program, {"Plc1.txt", "Input,Strt=0,No=3,State", "--format=" + std::string(shape.format)});
            EXPECT_EQ(r.out, shape.document);
            EXPECT_EQ(shape.problem(r.out), "");
            EXPECT_EQ(r.err, "");
            EXPECT_EQ(r.exit_code, 0);
        }
    }
}

// What a run that could not read writes: the controller, the selection, the
// error's text and its cause.
struct Failed {
    std::string controller, selection, text, cause;
};

// Blanks, commas and '=' escaped, as line protocol's tags have them.
std::string tag_text(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == ' ' || c == ',' || c == '=') out += '\\';
        out += c;
    }
    return out;
}

// Each format's document of a run that could not read, and the reader of its
// grammar.
struct ErrorShape {
    const char* format;
    std::function<std::string(const Failed&)> document;
    std::string (*problem)(std::string_view);
};
const ErrorShape error_shapes[] = {
    {"json",
     [](const Failed& f) {
         return R"({"controller":")" + f.controller + R"(","selection":")" + f.selection +
                R"(","status":"unknown","text":")" + in_json(f.text) + R"(","channels":[],"values":{}})" + "\n";
     },
     [](std::string_view text) { return json_problem(text); }},
    {"zabbix-discovery", [](const Failed& f) { return R"({"error":")" + in_json(f.text) + "\"}\n"; },
     [](std::string_view text) { return json_problem(text); }},
    // promtool reads these in tests/prometheus/run-prometheus-test.
    {"prometheus",
     [](const Failed& f) {
         const std::string labels = R"(controller=")" + f.controller + R"(",selection=")" + f.selection + '"';
         return "# HELP s7_up 1 when the run read the controller's values, else 0 (s7_error says why).\n"
                "# TYPE s7_up gauge\ns7_up{" +
                labels +
                "} 0\n# HELP s7_error The error that kept the run from reading: its cause and its text with the "
                "hint.\n# TYPE s7_error gauge\ns7_error{" +
                labels + R"(,cause=")" + f.cause + R"(",message=")" + in_json(f.text) + "\"} 1\n";
     },
     [](std::string_view) { return std::string(); }},
    {"checkmk",
     [](const Failed& f) {
         return "3 \"S7" + (f.controller.empty() ? "" : " " + f.controller) + "\" - " + f.text + "\n";
     },
     [](std::string_view text) { return checkmk_problem(text); }},
    {"influx",
     [](const Failed& f) {
         return "s7_run" + (f.controller.empty() ? "" : ",controller=" + tag_text(f.controller)) +
                ",selection=" + tag_text(f.selection) + " ok=false,status=\"unknown\",message=\"" + in_json(f.text) +
                "\"\n";
     },
     [](std::string_view text) { return influx_problem(text); }},
};

// A monitor shows the error and its hint from the document, which is whole
// and exit code 0 on every path; standard error says what it always says.
TEST(Formats, EveryRunThatCannotReadIsAWholeDocumentWithItsError) {
    ServedSimulator served(address(1), boiler_memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address(1), boiler_lines));
    dir.write("Empty.txt", "Description: nothing else\r\n");
    // Nothing listens on the range's last address.
    dir.write("Refused.txt", controller_profile(address(5), boiler_lines));
    const std::string refused = "Unit Connection: SPS TCP : Connection refused - nothing listens on TCP port 102 at " +
                                address(5) + ": check that it is the controller's address";
    const std::string no_block =
        "Multiread Vars: SPS CPU : Item not available - DB 99 does not exist in the controller: check DBase= and "
        "the profile";
    const std::string not_a_number =
        "not an integer: 'x' (selection ,No=) - write a whole number after ,No= (decimal, or hexadecimal after $ or "
        "0x), e.g. ,No=8";
    const struct Case {
        const char* what;
        std::string profile, selection, controller, text, err, cause;
    } cases[] = {
        {"profile missing", "Gone.txt", "Input,No=1", "",
         "Error 1006: Profile " + program_path(dir, "Gone.txt") + " missing...", "", "profile_missing"},
        {"keys missing", "Empty.txt", "Input,No=1", "nothing else",
         "Error 1007: Profile Parameters invalid... - no value for IP-Addr....:, SPS-Rack...:, SPS-Slot...:",
         "Error 1007: the profile " + program_path(dir, "Empty.txt") +
             " has no value for IP-Addr....:, SPS-Rack...:, SPS-Slot...:",
         "profile_invalid"},
        {"selection reads nothing", "Plc1.txt", "Input,Strt=0,No=0", "",
         "Error 1010: Selection 'Input,Strt=0,No=0' reads no word: give ,No= from 1 to 32", "", "selection"},
        {"connection refused", "Refused.txt", "Input,No=1", "Boiler house", refused, refused, "connection_refused"},
        {"read refused", "Plc1.txt", "DBase=99,Strt=0,No=1", "Boiler house", no_block, no_block, "no_data_block"},
        {"failure exit", "Plc1.txt", "Input,No=x", "", "Error 1009: " + not_a_number, not_a_number, "failure"},
    };
    for (const ErrorShape& shape : error_shapes) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(shape.format) + ": " + c.what);
            const ProcessResult r =
                run_in(dir, xml_program, {c.profile, c.selection, "--format=" + std::string(shape.format)});
            EXPECT_EQ(r.out, shape.document({c.controller, c.selection, c.text, c.cause}));
            EXPECT_EQ(shape.problem(r.out), "");
            EXPECT_EQ(r.err, c.err.empty() ? "" : "brimtoquel: " + c.err + "\r\n");
            EXPECT_EQ(r.exit_code, 0);
        }
    }
}

std::set<std::string> names_in(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        names.insert(entry.path().filename().string());
    return names;
}

// A reader of the file (a monitor's collector) finds the old document or the
// new one: the program writes a new file beside it and renames it over it.
TEST(Formats, OutputReplacesTheFileAndStandardOutputGetsNothing) {
    ServedSimulator served(address(2), boiler_memory());
    TempDir dir;
    dir.write("Plc1.txt", controller_profile(address(2), boiler_lines));
    dir.write("s7.json",
              "an older document, longer than the new one will be, so that a rewrite in place would "
              "leave its end behind: " +
                  std::string(2000, 'x') + "\n");
    const ProcessResult r =
        run_in(dir, context_program,
               {"--output=" + program_path(dir, "s7.json"), "Plc1.txt", "Input,Strt=0,No=3", "--format=json"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(dir.read("s7.json"), boiler_json);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"Plc1.txt", "s7.json"}));

    // Without --format= the program's own format goes to the file.
    const ProcessResult own =
        run_in(dir, xml_program, {"Plc1.txt", "Input,Strt=0,No=3", "--output=" + program_path(dir, "s7.xml")});
    EXPECT_EQ(own.out, "");
    EXPECT_EQ(own.err, "");
    EXPECT_EQ(own.exit_code, 0);
    EXPECT_EQ(xml_problem(dir.read("s7.xml")), "");
    EXPECT_NE(dir.read("s7.xml").find("<Channel>EW4: Setpoint</Channel>"), std::string::npos) << dir.read("s7.xml");

    // A file that cannot be written: the failure exit, nothing on standard
    // output and no file left.
    const ProcessResult failed =
        run_in(dir, xml_program,
               {"Plc1.txt", "Input,Strt=0,No=3", "--format=json", "--output=" + program_path(dir, "gone/s7.json")});
    EXPECT_EQ(failed.out, "");
    EXPECT_EQ(failed.err.rfind("brimtoquel: I/O error: cannot write " + program_path(dir, "gone/s7.json") + ": ", 0),
              0u)
        << failed.err;
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"Plc1.txt", "s7.json", "s7.xml"}));
}

TEST(Formats, AnUnknownFormatIsTheProgramsOwnUsageError) {
    TempDir dir;
    const std::string names = "prtg, statistic, context, plugin, json, zabbix-discovery, prometheus, checkmk, influx";
    const ProcessResult xml = run_in(dir, xml_program, {"--format=xml", "Plc1.txt", "Input,No=1"});
    EXPECT_EQ(xml.out,
              "<Prtg>\r\n\r\n<Error>1</Error>\r\n<Text>Unknown format in '--format=xml': write "
              "--format=NAME, NAME one of " +
                  names + "</Text>\r\n\r\n</Prtg>\r\n");
    EXPECT_EQ(xml.exit_code, 0);
    const ProcessResult plugin = run_in(dir, plugin_program, {"Plc1.txt", "Input,No=1", "--format=nagios"});
    EXPECT_EQ(plugin.out,
              "S7 UNKNOWN - Unknown format in '--format=nagios': write --format=NAME, NAME one of " + names + "\n");
    EXPECT_EQ(plugin.exit_code, 3);
}

}  // namespace
