// Prometheus's text, Checkmk's local check and Influx's line protocol, byte
// for byte, on a good run and on every way a run ends without values; the
// Checkmk and Influx documents also as strict readers of their grammars take
// them.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "document/channel_state.h"
#include "formats/format_registry.h"
#include "support/checkmk_check.h"
#include "support/document_fixtures.h"
#include "support/influx_check.h"

namespace {

using namespace document;
using namespace formats;
using fixtures::channel;
using fixtures::good_run;
using fixtures::run_state;
using fixtures::with_channels;

// One scenario for the three line formats; unlike the JSON cases, each expected text includes its
// final newline.
struct Case {
    const char* what;
    std::function<Document()> doc;
    std::string prometheus, checkmk, influx;
};

// Prometheus text is only compared byte for byte. The Checkmk and Influx texts must also pass
// their grammar readers, and an empty problem string means the reader took the text.
void expect_rendered(const Case& c) {
    SCOPED_TRACE(c.what);
    const Document doc = c.doc();
    const std::string checkmk = find_format("checkmk")->render(doc);
    const std::string influx = find_format("influx")->render(doc);
    EXPECT_EQ(find_format("prometheus")->render(doc), c.prometheus);
    EXPECT_EQ(checkmk, c.checkmk);
    EXPECT_EQ(influx, c.influx);
    EXPECT_EQ(checkmk_problem(checkmk), "");
    EXPECT_EQ(influx_problem(influx), "");
}

// Each metric family's HELP and TYPE pair appears once, ahead of its lines. The expectations order
// the families as s7_up, then s7_error on a failed run, s7_value, s7_cpu_run and s7_limit.
const std::string up_help =
    "# HELP s7_up 1 when the run read the controller's values, else 0 (s7_error says why).\n# TYPE s7_up gauge\n";
const std::string error_help =
    "# HELP s7_error The error that kept the run from reading: its cause and its text with the hint.\n"
    "# TYPE s7_error gauge\n";
const std::string value_help =
    "# HELP s7_value A value the run read, by its address (key), as the profile names and scales it.\n"
    "# TYPE s7_value gauge\n";
const std::string cpu_help = "# HELP s7_cpu_run 1 when the CPU is in RUN, else 0.\n# TYPE s7_cpu_run gauge\n";
const std::string limit_help =
    "# HELP s7_limit A limit from the profile: beyond warn_high or warn_low a value warns, beyond error_high or "
    "error_low it is an error.\n# TYPE s7_limit gauge\n";
// The label set of the run-wide metrics s7_up and s7_cpu_run; channel series repeat these labels
// and add key with name and unit, or key with kind.
const std::string run_labels = R"({controller="Boiler house",selection="Input,Strt=0,No=2,State"})";

TEST(MonitorFormats, GoodRuns) {
    const Case cases[] = {
        {"values of each kind, limits on both sides, and the run state",
         [] {
             // 300 is above warn 200 but not above error 400, so the channel warns. Checkmk writes
             // perfdata "EW0=300;200;400" with state 1, and Influx writes state="warning".
             Channel pressure = channel("EW0", "Pressure", "bar", "Int", std::int64_t{300},
                                        {{std::nullopt, 200}, {std::nullopt, 400}});
             // Limits on both sides: Checkmk writes the warn range as "10:90" and the lower-only
             // error as "5:". Prometheus gives one s7_limit per set limit, with warn_high ahead of
             // warn_low.
             Channel level = channel("EW2", "Level", "%", "Word", std::int64_t{42}, {{10, 90}, {5, std::nullopt}});
             // The dots of the address become '_' in the Checkmk metric name "DB10_DBD4", which
             // the grammar test below requires, while the service text keeps "DB10.DBD4".
             Channel flow = channel("DB10.DBD4", "Flow", "l/min", "Real", 2.5f);
             Channel scaled = channel("EW4", "Temperature", "degC", "Int", 21.0);
             // With text "21.0" and decimals 1, every format prints 21.0, not 21.
             scaled.text = "21.0";
             scaled.decimals = 1;
             // For a Bool, Checkmk appends ";;;0;1": empty warn and crit fields, then min 0 and
             // max 1.
             Channel pump = channel("DB10.DBX2.1", "Pump", "Bool", "Bool", std::int64_t{1});
             // The largest uint64 prints in full everywhere; Influx writes it with no suffix. With
             // an empty unit, Prometheus keeps unit="", Influx drops the unit tag (the reader
             // refuses an empty tag value), and the Checkmk text ends after the number.
             Channel counter = channel("DB10.DBD8", "Count", "", "ULInt", std::uint64_t{18446744073709551615u});
             // run_state(true) adds s7_cpu_run 1 and a Checkmk "Run" service, but no s7_value.
             // Checkmk's first service is the summary, in the worst state (1 here), and lists the
             // lines of channels that are not ok after a literal \n. Influx ends with an s7_run
             // point that has ok=true and the document status.
             return good_run({pressure, level, flow, scaled, pump, counter, run_state(true)});
         },
         up_help + "s7_up" + run_labels + " 1\n" + value_help +
             R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW0",name="Pressure",unit="bar"} 300
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW2",name="Level",unit="%"} 42
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB10.DBD4",name="Flow",unit="l/min"} 2.5
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW4",name="Temperature",unit="degC"} 21.0
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB10.DBX2.1",name="Pump",unit="Bool"} 1
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB10.DBD8",name="Count",unit=""} 18446744073709551615
)" + cpu_help +
             "s7_cpu_run" + run_labels + " 1\n" + limit_help +
             R"(s7_limit{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW0",kind="warn_high"} 200
s7_limit{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW0",kind="error_high"} 400
s7_limit{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW2",kind="warn_high"} 90
s7_limit{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW2",kind="warn_low"} 10
s7_limit{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW2",kind="error_low"} 5
)",
         R"(1 "S7 Boiler house" - (SPS) Boiler house: Word-Values for Input\nEW0: Pressure = 300 bar (warn above 200)
1 "S7 Boiler house Pressure" EW0=300;200;400 EW0: Pressure = 300 bar (warn above 200)
0 "S7 Boiler house Level" EW2=42;10:90;5: EW2: Level = 42 %
0 "S7 Boiler house Flow" DB10_DBD4=2.5 DB10.DBD4: Flow = 2.5 l/min
0 "S7 Boiler house Temperature" EW4=21.0 EW4: Temperature = 21.0 degC
0 "S7 Boiler house Pump" DB10_DBX2_1=1;;;0;1 DB10.DBX2.1: Pump = 1 Bool
0 "S7 Boiler house Count" DB10_DBD8=18446744073709551615 DB10.DBD8: Count = 18446744073709551615
0 "S7 Boiler house Run" CPU=1;;;0;1 CPU: Run = 1
)",
         R"(s7,controller=Boiler\ house,address=EW0,channel=Pressure,unit=bar value=300,state="warning"
s7,controller=Boiler\ house,address=EW2,channel=Level,unit=% value=42,state="ok"
s7,controller=Boiler\ house,address=DB10.DBD4,channel=Flow,unit=l/min value=2.5,state="ok"
s7,controller=Boiler\ house,address=EW4,channel=Temperature,unit=degC value=21.0,state="ok"
s7,controller=Boiler\ house,address=DB10.DBX2.1,channel=Pump,unit=Bool value=1,state="ok"
s7,controller=Boiler\ house,address=DB10.DBD8,channel=Count value=18446744073709551615,state="ok"
s7,controller=Boiler\ house,address=CPU,channel=Run value=1,state="ok"
s7_run,controller=Boiler\ house,selection=Input\,Strt\=0\,No\=2\,State ok=true,status="warning",message="(SPS) Boiler house: Word-Values for Input"
)"},
        // The run state has no level: its state is given, with why, as
        // every channel's is.
        {"a controller not in RUN",
         [] { return good_run({run_state(false)}, "(SPS) Boiler house: Word-Values for Input - the CPU is in STOP"); },
         up_help + "s7_up" + run_labels + " 1\n" + cpu_help + "s7_cpu_run" + run_labels + " 0\n",
         "1 \"S7 Boiler house\" - (SPS) Boiler house: Word-Values for Input - the CPU is in STOP\\nCPU: Run = 0 (the "
         "CPU is in STOP)\n1 \"S7 Boiler house Run\" CPU=0;;;0;1 CPU: Run = 0 (the CPU is in STOP)\n",
         "s7,controller=Boiler\\ house,address=CPU,channel=Run value=0,state=\"warning\"\n"
         "s7_run,controller=Boiler\\ house,selection=Input\\,Strt\\=0\\,No\\=2\\,State ok=true,status=\"warning\","
         "message=\"(SPS) Boiler house: Word-Values for Input - the CPU is in STOP\"\n"},
        // Two profile lines of one address and name: each its own series and
        // service.
        {"a key and a name twice, and a name without its text",
         [] {
             // A repeated address and name: the second channel's key becomes "DB1.DBW0#2". Its
             // Checkmk service name adds that key, because the reader refuses an item twice, and
             // its metric becomes "DB1_DBW0_2". The channel with an empty name is named by its
             // address in Checkmk, loses the channel tag in Influx, and keeps name="" in
             // Prometheus.
             return good_run({channel("DB1.DBW0", "Raw", "Word", "Word", std::uint64_t{65535}),
                              channel("DB1.DBW0", "Raw", "Int", "Int", std::int64_t{-1}),
                              channel("DB1.DBW2", "", "Int", "Int", std::int64_t{7})});
         },
         up_help + "s7_up" + run_labels + " 1\n" + value_help +
             R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB1.DBW0",name="Raw",unit="Word"} 65535
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB1.DBW0#2",name="Raw",unit="Int"} -1
s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="DB1.DBW2",name="",unit="Int"} 7
)",
         R"(0 "S7 Boiler house" - (SPS) Boiler house: Word-Values for Input
0 "S7 Boiler house Raw" DB1_DBW0=65535 DB1.DBW0: Raw = 65535 Word
0 "S7 Boiler house Raw DB1.DBW0#2" DB1_DBW0_2=-1 DB1.DBW0: Raw = -1 Int
0 "S7 Boiler house DB1.DBW2" DB1_DBW2=7 DB1.DBW2:  = 7 Int
)",
         R"(s7,controller=Boiler\ house,address=DB1.DBW0,channel=Raw,unit=Word value=65535,state="ok"
s7,controller=Boiler\ house,address=DB1.DBW0#2,channel=Raw,unit=Int value=-1,state="ok"
s7,controller=Boiler\ house,address=DB1.DBW2,unit=Int value=7,state="ok"
s7_run,controller=Boiler\ house,selection=Input\,Strt\=0\,No\=2\,State ok=true,status="ok",message="(SPS) Boiler house: Word-Values for Input"
)"},
    };
    for (const Case& c : cases) expect_rendered(c);
}

// A failed run gives s7_up 0 and s7_error 1 with cause and message labels. Checkmk shows one
// summary service in state 3 with the error, and Influx an s7_run point with ok=false and status
// "unknown".
TEST(MonitorFormats, EveryRunThatCouldNotReadSaysWhyAndItsCause) {
    const Case cases[] = {
        {"an error before the document opened",
         [] {
             // Only the selection is set. So Prometheus writes controller="", the Checkmk item is
             // just "S7", and Influx leaves out the controller tag.
             Document doc;
             doc.selection = "Input,No=1";
             // ErrorCause::ProfileMissing is written as cause="profile_missing".
             add_early_error(doc, "Error 1006: Profile /x/Gone.Prf missing...", ErrorCause::ProfileMissing);
             return doc;
         },
         up_help + R"(s7_up{controller="",selection="Input,No=1"} 0
)" + error_help +
             R"(s7_error{controller="",selection="Input,No=1",cause="profile_missing",message="Error 1006: Profile /x/Gone.Prf missing..."} 1
)",
         "3 \"S7\" - Error 1006: Profile /x/Gone.Prf missing...\n",
         "s7_run,selection=Input\\,No\\=1 ok=false,status=\"unknown\",message=\"Error 1006: Profile /x/Gone.Prf "
         "missing...\"\n"},
        {"a refused read, with its hint",
         [] {
             Document doc = with_channels({});
             // The trailing blank of the message is dropped again, and ErrorCause::PutGet becomes
             // cause="put_get".
             add_error(doc, "Multiread Vars: SPS CPU : Function not available - the controller refuses remote reads ",
                       ErrorCause::PutGet);
             end_document(doc);
             return doc;
         },
         up_help + "s7_up" + run_labels + " 0\n" + error_help +
             R"(s7_error{controller="Boiler house",selection="Input,Strt=0,No=2,State",cause="put_get",message="Multiread Vars: SPS CPU : Function not available - the controller refuses remote reads"} 1
)",
         "3 \"S7 Boiler house\" - Multiread Vars: SPS CPU : Function not available - the controller refuses remote "
         "reads\n",
         "s7_run,controller=Boiler\\ house,selection=Input\\,Strt\\=0\\,No\\=2\\,State ok=false,status=\"unknown\","
         "message=\"Multiread Vars: SPS CPU : Function not available - the controller refuses remote reads\"\n"},
        // The values read before the failure stay; the run is still down.
        {"the failure exit after values were read",
         [] {
             // The channel read before the failure still appears: as s7_value after s7_error, as a
             // Checkmk service in state 0, and as an Influx point. Only the run-wide lines report
             // the failure.
             Document doc = with_channels({channel("EW0", "Pressure", "bar", "Int", std::int64_t{300})});
             // No end_document follows, and every format still writes a text its reader takes.
             add_failure(doc, "Error 1009: I/O error: cannot write the trace file", ErrorCause::Failure);
             return doc;
         },
         up_help + "s7_up" + run_labels + " 0\n" + error_help +
             R"(s7_error{controller="Boiler house",selection="Input,Strt=0,No=2,State",cause="failure",message="Error 1009: I/O error: cannot write the trace file"} 1
)" + value_help +
             R"(s7_value{controller="Boiler house",selection="Input,Strt=0,No=2,State",key="EW0",name="Pressure",unit="bar"} 300
)",
         R"(3 "S7 Boiler house" - Error 1009: I/O error: cannot write the trace file
0 "S7 Boiler house Pressure" EW0=300 EW0: Pressure = 300 bar
)",
         R"(s7,controller=Boiler\ house,address=EW0,channel=Pressure,unit=bar value=300,state="ok"
s7_run,controller=Boiler\ house,selection=Input\,Strt\=0\,No\=2\,State ok=false,status="unknown",message="Error 1009: I/O error: cannot write the trace file"
)"},
    };
    for (const Case& c : cases) expect_rendered(c);
}

// Profiles come from Windows probes, in Windows-1252, with whatever a name
// holds: each format escapes what its grammar reserves, and its reader gets
// the names back as they were where the grammar can carry them. Checkmk's
// service names cannot hold quotes; an Influx tag cannot end in a backslash;
// no line format holds a control character or DEL. Windows-1252 becomes
// UTF-8.
TEST(MonitorFormats, NamesOfAnyBytesComeBackAsTheyWere) {
    // Quotes, '|', '=', ',', blanks, backslashes (inside, before a blank, at
    // the end), a control byte, DEL, UTF-8 and Windows-1252 bytes.
    Document doc = good_run({channel("EW0", "K\xFChlung \"a\\b\" 'c'|d, x=1\\ \x01\x7F\xC3\xA9\\",
                                     "\xB0"
                                     "C\\",
                                     "Int", std::int64_t{7})});
    // The description supplies the controller label, Checkmk item and Influx tag. It tests quotes
    // and a backslash at the end.
    doc.description = "C:\\Kessel \"A\"\\";
    const std::string name = "K\xC3\xBChlung \"a\\b\" 'c'|d, x=1\\   \xC3\xA9\\";
    // The unit after conversion: 0xB0 becomes C2 B0, and the trailing backslash stays wherever the
    // grammar can hold it.
    const std::string unit =
        "\xC2\xB0"
        "C\\";

    // Each row pairs a format with a reader that turns its rendered text into what a consumer gets
    // back, and the expected result.
    const struct {
        const char* format;
        std::function<std::string(const std::string&)> read_back;
        std::string expected;
    } rows[] = {
        {"prometheus", [](const std::string& text) { return text.substr(text.find("s7_value{")); },
         "s7_value{controller=\"C:\\\\Kessel "
         "\\\"A\\\"\\\\\",selection=\"Input,Strt=0,No=2,State\",key=\"EW0\",name=\"" +
             std::string("K\xC3\xBChlung \\\"a\\\\b\\\" 'c'|d, x=1\\\\   \xC3\xA9\\\\") + "\",unit=\"\xC2\xB0" +
             "C\\\\\"} 7\n"},
        {"checkmk",
         [](const std::string& text) {
             std::vector<CheckmkService> services;
             // A grammar problem is returned in place of the items, so a failure shows the
             // reader's complaint.
             const std::string problem = checkmk_problem(text, &services);
             if (!problem.empty()) return problem;
             std::string items;
             // Each service in order, the summary first: its item, then its text. The texts keep
             // the quotes and the backslashes.
             for (const CheckmkService& s : services) items.append(s.item).append("\n").append(s.text).append("\n");
             return items;
         },
         // The quotes become '_', the rest stays.
         "S7 C:\\Kessel _A_\\\n(SPS) Boiler house: Word-Values for Input\nS7 C:\\Kessel _A_\\ K\xC3\xBChlung _a\\b_ "
         "_c_|d, x=1\\   \xC3\xA9\\\nEW0: " +
             name + " = 7 " + unit + "\n"},
        {"influx",
         [](const std::string& text) {
             std::vector<InfluxPoint> points;
             const std::string problem = influx_problem(text, &points);
             if (!problem.empty()) return problem;
             std::string read;
             for (const InfluxPoint& p : points) {
                 // Tags, then fields, for each point in order: first the channel point with tag
                 // address (not key), then s7_run with controller and selection.
                 for (const auto& [key, value] : p.tags) read.append(key).append("=").append(value).append("\n");
                 for (const auto& [key, value] : p.fields) read.append(key).append("=").append(value).append("\n");
             }
             return read;
         },
         // The backslashes at the end go from the tags; the message keeps
         // every byte.
         "controller=C:\\Kessel \"A\"\naddress=EW0\nchannel=K\xC3\xBChlung \"a\\b\" 'c'|d, x=1\\   "
         "\xC3\xA9\nunit=\xC2\xB0"
         "C\nvalue=7\nstate=\"ok\"\ncontroller=C:\\Kessel \"A\"\nselection=Input,Strt=0,No=2,State\nok=true\n"
         "status=\"ok\"\nmessage=\"(SPS) Boiler house: Word-Values for Input\"\n"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.format);
        EXPECT_EQ(row.read_back(find_format(row.format)->render(doc)), row.expected);
    }
}

// A run that could not read names the error in every format, a path's
// backslashes and quotes included: the Influx message keeps each byte.
TEST(MonitorFormats, AnErrorNamingAWindowsPathComesBackWhole) {
    // with_channels({}) has no channel, so Influx writes only the s7_run point.
    Document doc = with_channels({});
    doc.description = "C:\\Kessel \"A\"\\";
    // A message with a doubled leading backslash, inner backslashes, quotes and a trailing
    // backslash.
    const std::string message = "Error 1009: I/O error: cannot write \\\\server\\share\\s7 \"x\".json\\";
    add_failure(doc, message, ErrorCause::Failure);
    std::vector<InfluxPoint> points;
    const std::string influx = find_format("influx")->render(doc);
    ASSERT_EQ(influx_problem(influx, &points), "") << influx;
    ASSERT_EQ(points.size(), 1u);
    // The message field comes back inside its quotes with every byte intact, even the final
    // backslash.
    EXPECT_EQ(points[0].fields.back(), (std::pair<std::string, std::string>{"message", "\"" + message + "\""}));
    // The controller tag, by contrast, loses its trailing backslash.
    EXPECT_EQ(points[0].tags.front(), (std::pair<std::string, std::string>{"controller", "C:\\Kessel \"A\""}));
}

// The state Checkmk shows is the one every format decides, on and around
// each limit: Checkmk takes a value that reaches an upper level as beyond it,
// while a limit here is strict.
TEST(MonitorFormats, CheckmkShowsTheStateTheOtherFormatsDecide) {
    // Expected states, with limits as strict bounds: 80 against warn>80 stays Ok, and 10 against
    // warn<10 stays Ok. bit picks the Bool type.
    const std::optional<double> none;
    const struct {
        const char* what;
        values::Value value;
        values::Limits limits;
        bool bit;
        State state;
    } cases[] = {
        {"below warn>80", std::int64_t{79}, {{none, 80}, {none, none}}, false, State::Ok},
        {"on warn>80", std::int64_t{80}, {{none, 80}, {none, none}}, false, State::Ok},
        {"above warn>80", std::int64_t{81}, {{none, 80}, {none, none}}, false, State::Warning},
        {"on error>95 above warn>80", std::int64_t{95}, {{none, 80}, {none, 95}}, false, State::Warning},
        {"above error>95", std::int64_t{96}, {{none, 80}, {none, 95}}, false, State::Critical},
        {"on warn<10", std::int64_t{10}, {{10, none}, {none, none}}, false, State::Ok},
        {"below warn<10", std::int64_t{9}, {{10, none}, {none, none}}, false, State::Warning},
        {"on error<5 below warn<10", std::int64_t{5}, {{10, none}, {5, none}}, false, State::Warning},
        {"below error<5", std::int64_t{4}, {{10, none}, {5, none}}, false, State::Critical},
        {"a scaled value on warn>80.5", 80.5, {{none, 80.5}, {none, none}}, false, State::Ok},
        {"a scaled value just above it", 80.50000000000001, {{none, 80.5}, {none, none}}, false, State::Warning},
        {"a scaled value on error<-0.5", -0.5, {{none, none}, {-0.5, none}}, false, State::Ok},
        {"a bit 0 with error>0", std::int64_t{0}, {{none, none}, {none, 0}}, false, State::Ok},
        {"a bit 1 with error>0", std::int64_t{1}, {{none, none}, {none, 0}}, true, State::Critical},
        {"a bit 1 with warn<1", std::int64_t{1}, {{1, none}, {none, none}}, true, State::Ok},
        {"a bit 0 with warn<1", std::int64_t{0}, {{1, none}, {none, none}}, true, State::Warning},
    };
    // good_run with a single channel gives two services: the summary at index 0 and the channel at
    // index 1. Both must show the state the limits decide.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Channel ch = channel("EW0", "Fault", "", c.bit ? "Bool" : "Int", c.value, c.limits);
        // With decimals 1, the value just above 80.5 may print as 80.5, yet it must still warn.
        if (std::holds_alternative<double>(c.value)) ch.decimals = 1;
        std::vector<CheckmkService> services;
        const std::string text = find_format("checkmk")->render(good_run({ch}));
        ASSERT_EQ(checkmk_problem(text, &services), "") << text;
        ASSERT_EQ(services.size(), 2u);
        // checkmk_shown_state works the state out as Checkmk would from the perfdata thresholds.
        // The format must choose thresholds so that a value on a strict limit is not yet beyond
        // it.
        EXPECT_EQ(checkmk_shown_state(services[1]), static_cast<int>(c.state)) << text;
        EXPECT_EQ(checkmk_shown_state(services[0]), static_cast<int>(c.state)) << text;
    }
}

// Whoever reads the file or the agent's output reads the state from it:
// every document that went out is exit code 0.
TEST(MonitorFormats, ExitCodeZeroForEveryDocumentThatWentOut) {
    // Same rule as for the JSON formats: the run's code until delivered, then 0.
    for (const char* name : {"prometheus", "checkmk", "influx"}) {
        SCOPED_TRACE(name);
        const OutputFormat& format = *find_format(name);
        Document failed;
        add_early_error(failed, "Error 1009: not an integer: 'x' (selection ,No=)");
        EXPECT_EQ(format.exit_code(failed, 1), 1);
        failed.delivered = true;
        EXPECT_EQ(format.exit_code(failed, 1), 0);
    }
}

// The readers the tests above trust: each refuses what its grammar does not
// allow, and takes the forms ours do not use but the grammar does.
TEST(MonitorFormats, TheGrammarsReadersRefuseWhatTheGrammarsDoNotAllow) {
    // The first accepted line shows forms our output does not use: state P with metrics joined by
    // '|', a range ";1:3;:4;0;10" and a literal \n in the text.
    const struct {
        const char* text;
        bool checkmk_takes;
    } checkmk_cases[] = {
        {"0 \"S7 a\" - text\n", true},     {"P Word a=1|b_2=-2.5;1:3;:4;0;10 text \\n more\n", true},
        {"0 \"S7 a\" - text", false},       // no line end
        {"4 \"S7 a\" - text\n", false},     // no such state
        {"P \"S7 a\" - text\n", false},     // P without metrics
        {"0 \"S7 a - text\n", false},       // item not closed
        {"P a b.c=1 text\n", false},        // '.' in a metric name
        {"P a b=1;3:2 text\n", false},      // lo above hi
        {"P a b=1;;;;;1 text\n", false},    // six fields
        {"P a b=x text\n", false},          // no number
        {"0 a - one\n0 a - two\n", false},  // an item twice
        {"0 a - K\xFChlung\n", false},      // no UTF-8
    };
    for (const auto& c : checkmk_cases) EXPECT_EQ(checkmk_problem(c.text).empty(), c.checkmk_takes) << c.text;

    // The accepted line covers tag escapes for blank, comma and '='. A backslash before 'j' is
    // kept as it is. Fields cover i integers, floats, exponents, booleans and escaped strings. The
    // rejected lines make the reader stricter than the full protocol: no u suffix and no
    // timestamp.
    const struct {
        const char* text;
        bool influx_takes;
    } influx_cases[] = {
        {"s7,a=b\\ c,d=e\\,f\\=g,h=i\\j\\\\k v=1i,w=2.5,x=-3e2,z=true,s=\"q\\\"\\\\\"\n", true},
        {"s7 y=7u\n", false},                      // unsigned, refused by InfluxDB 1.x
        {"s7,a=b\\\\ v=1\n", false},               // a tag value ending in a backslash ("\\\\" is two)
        {"s7,a=\\\\ v=1\n", false},                // a tag value of backslashes alone
        {"s7,a=b\x7F v=1\n", false},               // DEL
        {"s7 v=1i 1700000000000000000\n", false},  // a timestamp
        {"s7,a= v=1i\n", false},                   // an empty tag value
        {"s7,a=b=c v=1i\n", false},                // '=' unescaped in a tag
        {"s7,a=b c v=1i\n", false},                // a blank unescaped in a tag
        {"s7 v=1.5i\n", false},                    // no integer
        {"s7 v=\"open\n", false},                  // string not closed
        {"s7 v=1i,v=2i\n", false},                 // a field twice
        {"s7\n", false},                           // no field
        {"s7 v=1i", false},                        // no line end
    };
    for (const auto& c : influx_cases) EXPECT_EQ(influx_problem(c.text).empty(), c.influx_takes) << c.text;
}

}  // namespace
