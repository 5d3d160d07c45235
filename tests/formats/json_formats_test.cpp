// The JSON document and Zabbix's discovery rows, byte for byte, on a good run
// and on every way a run ends without values; each one JSON text a strict
// parser reads.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "formats/format_registry.h"
#include "support/document_fixtures.h"
#include "support/json_check.h"

namespace {

using namespace document;
using namespace formats;
using fixtures::channel;
using fixtures::good_run;
using fixtures::with_channels;

// The shared opening of every expected JSON document built on good_run or with_channels:
// "controller" holds the document's description and "selection" the run's selection. It ends in a
// comma because "status" follows. A document that never opened writes empty strings here instead,
// as the first error case shows.
const std::string head = R"({"controller":"Boiler house","selection":"Input,Strt=0,No=2,State",)";

// One scenario checked in both JSON formats; json and discovery hold the expected texts without
// their final newline, which expect_rendered adds.
struct Case {
    const char* what;
    // Called once per check, so each case builds its own document; the limits case captures boiler
    // by reference, so its lambda must not outlive GoodRuns.
    std::function<Document()> doc;
    std::string json, discovery;
};

// Renders one document through the registry's "json" and "zabbix-discovery" formats and compares
// each text byte for byte. json_problem must then return an empty string for both, meaning a
// strict parser took them. find_format's result is dereferenced without a check, so both names
// must stay registered.
void expect_rendered(const Case& c) {
    SCOPED_TRACE(c.what);
    const Document doc = c.doc();
    const std::string json = find_format("json")->render(doc);
    const std::string discovery = find_format("zabbix-discovery")->render(doc);
    EXPECT_EQ(json, c.json + "\n");
    EXPECT_EQ(discovery, c.discovery + "\n");
    EXPECT_EQ(json_problem(json), "");
    EXPECT_EQ(json_problem(discovery), "");
}

TEST(JsonFormats, GoodRuns) {
    // The first pair gives warn below and warn above, the second error below and error above, and
    // std::nullopt means no limit. Here that is warn above 80, error below 5 and error above 95,
    // as the "limits" object of EW64 shows.
    const values::Limits boiler{{std::nullopt, 80}, {5, 95}};
    const Case cases[] = {
        {"values, a bit and the run state",
         [] {
             // An int64 prints as an integer and the float 2.5f as 2.5. Discovery rows carry only
             // key, name, unit and type (plus any limits), never a value or a state.
             Channel pressure = channel("EW0", "Pressure", "bar", "Int", std::int64_t{300});
             Channel real = channel("DB10.DBD4", "Flow", "l/min", "Real", 2.5f);
             Channel bit = channel("DB10.DBX2.1", "Pump", "Bool", "Bool", std::int64_t{1});
             Channel run = channel("CPU", "Run", "", "Bool", std::int64_t{1});
             return good_run({pressure, real, bit, run});
         },
         head +
             R"("status":"ok","text":"(SPS) Boiler house: Word-Values for Input","channels":[)"
             R"({"key":"EW0","name":"Pressure","value":300,"unit":"bar","type":"Int","state":"ok","limits":{}},)"
             R"({"key":"DB10.DBD4","name":"Flow","value":2.5,"unit":"l/min","type":"Real","state":"ok","limits":{}},)"
             R"({"key":"DB10.DBX2.1","name":"Pump","value":1,"unit":"Bool","type":"Bool","state":"ok","limits":{}},)"
             R"({"key":"CPU","name":"Run","value":1,"unit":"","type":"Bool","state":"ok","limits":{}}],)"
             R"("values":{"EW0":300,"DB10.DBD4":2.5,"DB10.DBX2.1":1,"CPU":1}})",
         R"([{"{#KEY}":"EW0","{#NAME}":"Pressure","{#UNIT}":"bar","{#TYPE}":"Int"},)"
         R"({"{#KEY}":"DB10.DBD4","{#NAME}":"Flow","{#UNIT}":"l/min","{#TYPE}":"Real"},)"
         R"({"{#KEY}":"DB10.DBX2.1","{#NAME}":"Pump","{#UNIT}":"Bool","{#TYPE}":"Bool"},)"
         R"({"{#KEY}":"CPU","{#NAME}":"Run","{#UNIT}":"","{#TYPE}":"Bool"}])"},
        {"limits: the worst state wins, each channel says why; places as the channel shows them",
         [&] {
             // 96.5 is above error_above 95, so the channel is "critical" with reason "error above
             // 95". The document status is "critical" because the worst state beats EW66's
             // warning. Discovery writes the limits as strings, such as "80".
             Channel hot = channel("EW64", "Boiler temperature", "degC", "Int", 96.5, boiler);
             // 5 is below warn_below 10, so this channel warns with "warn below 10"; its "limits"
             // lists only the limits that are set.
             Channel level = channel("EW66", "Level", "%", "Word", std::int64_t{5},
                                     {{10, std::nullopt}, {std::nullopt, std::nullopt}});
             // Setting the text "5.00" with decimals 2 makes both "value" and "values" print 5.00
             // rather than the integer 5.
             level.text = "5.00";
             level.decimals = 2;
             // -2.25 is above both -20.5 and -30, so the state stays "ok" and the channel gets no
             // "reason" key at all.
             Channel within =
                 channel("EW68", "Return", "degC", "Int", -2.25, {{-20.5, std::nullopt}, {-30, std::nullopt}});
             return good_run({hot, level, within});
         },
         head +
             R"("status":"critical","text":"(SPS) Boiler house: Word-Values for Input","channels":[)"
             R"({"key":"EW64","name":"Boiler temperature","value":96.5,"unit":"degC","type":"Int",)"
             R"("state":"critical","reason":"error above 95","limits":{"warn_above":80,"error_above":95,"error_below":5}},)"
             R"({"key":"EW66","name":"Level","value":5.00,"unit":"%","type":"Word","state":"warning",)"
             R"("reason":"warn below 10","limits":{"warn_below":10}},)"
             R"({"key":"EW68","name":"Return","value":-2.25,"unit":"degC","type":"Int","state":"ok",)"
             R"("limits":{"warn_below":-20.5,"error_below":-30}}],)"
             R"("values":{"EW64":96.5,"EW66":5.00,"EW68":-2.25}})",
         R"([{"{#KEY}":"EW64","{#NAME}":"Boiler temperature","{#UNIT}":"degC","{#TYPE}":"Int",)"
         R"("{#WARN_ABOVE}":"80","{#ERROR_ABOVE}":"95","{#ERROR_BELOW}":"5"},)"
         R"({"{#KEY}":"EW66","{#NAME}":"Level","{#UNIT}":"%","{#TYPE}":"Word","{#WARN_BELOW}":"10"},)"
         R"({"{#KEY}":"EW68","{#NAME}":"Return","{#UNIT}":"degC","{#TYPE}":"Int",)"
         R"("{#WARN_BELOW}":"-20.5","{#ERROR_BELOW}":"-30"}])"},
        {"a controller not in RUN warns through its run state channel",
         [] {
             // The run state channel reads 0 and carries its own warning. That sets the document
             // status to "warning", and the warning text becomes the channel's "reason".
             Channel run = channel("CPU", "Run", "", "Bool", std::int64_t{0});
             run.warning = "the CPU is in STOP";
             // The case adds the closing text and ends the document itself, so the STOP note
             // reaches the "text" field.
             Document doc = with_channels({run});
             add_closing_text(doc, "(SPS) Boiler house: Word-Values for Input - the CPU is in STOP");
             end_document(doc);
             return doc;
         },
         head + R"("status":"warning","text":"(SPS) Boiler house: Word-Values for Input - the CPU is in STOP",)"
                R"("channels":[{"key":"CPU","name":"Run","value":0,"unit":"","type":"Bool","state":"warning",)"
                R"("reason":"the CPU is in STOP","limits":{}}],"values":{"CPU":0}})",
         R"([{"{#KEY}":"CPU","{#NAME}":"Run","{#UNIT}":"","{#TYPE}":"Bool"}])"},
        // Two profile lines of one address: the second keeps a key of its own.
        {"a key twice, and a name without its text",
         [] {
             // The second channel on DB1.DBW0 becomes "DB1.DBW0#2" in "channels", in the "values"
             // object and in discovery's {#KEY}, so no key repeats. The empty name stays "".
             return good_run({channel("DB1.DBW0", "Raw", "Word", "Word", std::uint64_t{65535}),
                              channel("DB1.DBW0", "", "Int", "Int", std::int64_t{-1})});
         },
         head + R"("status":"ok","text":"(SPS) Boiler house: Word-Values for Input","channels":[)"
                R"({"key":"DB1.DBW0","name":"Raw","value":65535,"unit":"Word","type":"Word","state":"ok","limits":{}},)"
                R"({"key":"DB1.DBW0#2","name":"","value":-1,"unit":"Int","type":"Int","state":"ok","limits":{}}],)"
                R"("values":{"DB1.DBW0":65535,"DB1.DBW0#2":-1}})",
         R"([{"{#KEY}":"DB1.DBW0","{#NAME}":"Raw","{#UNIT}":"Word","{#TYPE}":"Word"},)"
         R"({"{#KEY}":"DB1.DBW0#2","{#NAME}":"","{#UNIT}":"Int","{#TYPE}":"Int"}])"},
        {"no channel", [] { return good_run({}); },
         head + R"("status":"ok","text":"(SPS) Boiler house: Word-Values for Input","channels":[],"values":{}})", "[]"},
    };
    for (const Case& c : cases) expect_rendered(c);
}

// Profiles are written on Windows probes: their names come in Windows-1252,
// with markup and now and then a control character.
TEST(JsonFormats, NamesOfAnyBytesBecomeValidJson) {
    const Case c{"markup, quotes, Windows-1252 and control characters",
                 [] {
                     Document doc = good_run({channel("EW0", "K\xFChlung <\"Vorlauf\"> & \\ \x80\x01\t",
                                                      "\xB0"
                                                      "C",
                                                      "Int", std::int64_t{7})});
                     // The description's trailing \r\n is written as the escapes \r\n inside the
                     // string, so the document still ends with its single newline. The split
                     // before "d" has the same hex-escape reason.
                     doc.description =
                         "Kessel \"S\xFC"
                         "d\"\r\n";
                     return doc;
                 },
                 R"({"controller":"Kessel \"S)"
                 "\xC3\xBC"
                 R"(d\"\r\n","selection":"Input,Strt=0,No=2,State",)"
                 R"("status":"ok","text":"(SPS) Boiler house: Word-Values for Input","channels":[{"key":"EW0",)"
                 R"("name":"K)"
                 "\xC3\xBC"
                 R"(hlung <\"Vorlauf\"> & \\ )"
                 "\xE2\x82\xAC"
                 R"(\u0001\t",)"
                 R"("value":7,"unit":")"
                 "\xC2\xB0"
                 R"(C","type":"Int","state":"ok","limits":{}}],"values":{"EW0":7}})",
                 R"([{"{#KEY}":"EW0","{#NAME}":"K)"
                 "\xC3\xBC"
                 R"(hlung <\"Vorlauf\"> & \\ )"
                 "\xE2\x82\xAC"
                 R"(\u0001\t","{#UNIT}":")"
                 "\xC2\xB0"
                 R"(C","{#TYPE}":"Int"}])"};
    expect_rendered(c);
}

// In JSON such a run has status "unknown" with the error as "text". Discovery replaces its array
// of rows with one object holding "error".
TEST(JsonFormats, EveryRunThatCouldNotReadIsUnknownWithItsError) {
    const Case cases[] = {
        {"an error before the document opened",
         [] {
             // Only add_early_error, so "controller" and "selection" come out empty rather than as
             // head.
             Document doc;
             add_early_error(doc, "Error 1006: Profile /x/Gone.Prf missing...");
             return doc;
         },
         R"({"controller":"","selection":"","status":"unknown","text":"Error 1006: Profile /x/Gone.Prf missing...",)"
         R"("channels":[],"values":{}})",
         R"({"error":"Error 1006: Profile /x/Gone.Prf missing..."})"},
        {"a refused read, with its hint",
         [] {
             Document doc = with_channels({});
             // The message ends in a blank, but both formats print it without that trailing blank.
             add_error(doc, "Multiread Vars: SPS CPU : Item not available - DB 10 does not exist in the controller ");
             end_document(doc);
             return doc;
         },
         head + R"("status":"unknown","text":"Multiread Vars: SPS CPU : Item not available - DB 10 does not exist )"
                R"(in the controller","channels":[],"values":{}})",
         R"({"error":"Multiread Vars: SPS CPU : Item not available - DB 10 does not exist in the controller"})"},
        // The channels read before the failure stay; the state does not.
        {"the failure exit after values were read",
         [] {
             // No end_document follows add_failure, yet both texts are still complete and parse.
             // Discovery shows only the error, with no row for EW0.
             Document doc = with_channels({channel("EW0", "Pressure", "bar", "Int", std::int64_t{300})});
             add_failure(doc, "Error 1009: I/O error: cannot write the trace file");
             return doc;
         },
         head + R"("status":"unknown","text":"Error 1009: I/O error: cannot write the trace file","channels":[)"
                R"({"key":"EW0","name":"Pressure","value":300,"unit":"bar","type":"Int","state":"ok","limits":{}}],)"
                R"("values":{"EW0":300}})",
         R"({"error":"Error 1009: I/O error: cannot write the trace file"})"},
    };
    for (const Case& c : cases) expect_rendered(c);
}

// The monitor reads the state from the document: every document that went
// out is exit code 0, help included; one that did not keeps the run's code.
TEST(JsonFormats, ExitCodeZeroForEveryDocumentThatWentOut) {
    // exit_code returns the run's own code until delivered is set, and 0 after that. A help
    // document of one plain line renders as exactly that line plus "\n", with no JSON around it.
    for (const char* name : {"json", "zabbix-discovery"}) {
        SCOPED_TRACE(name);
        const OutputFormat& format = *find_format(name);
        Document failed;
        add_early_error(failed, "Error 1009: not an integer: 'x' (selection ,No=)");
        EXPECT_EQ(format.exit_code(failed, 1), 1);
        failed.delivered = true;
        EXPECT_EQ(format.exit_code(failed, 1), 0);
        Document help;
        add_plain_line(help, "usage: brimtoquel PROFILE SELECTION");
        help.delivered = true;
        EXPECT_EQ(format.exit_code(help, 0), 0);
        EXPECT_EQ(format.render(help), "usage: brimtoquel PROFILE SELECTION\n");
    }
}

}  // namespace
