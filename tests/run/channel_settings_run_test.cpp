// A word line's settings in a run: the channel each line gives (value text,
// unit, XML elements, the line formats' value), the type part before a
// setting, and the run ending on a bad setting with its line and part named.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "plan/channel_plan.h"
#include "run/controller_steps.h"
#include "support/fake_snap7.h"
#include "support/rendered.h"
#include "text/failure.h"

namespace {

const std::string head = "IP-Addr....: 127.0.0.1\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Boiler house\r\n";

// The document of a run over bytes at EW0.. (DB20.DBW0.. for a data-block line)
// with the word line.
document::Document run_line(const std::string& line, const std::vector<std::uint8_t>& bytes) {
    fake::reset();
    fake::script().item_bytes[line.starts_with("* DB") ? plc::DataBlock : plc::Inputs] = bytes;
    const std::string area = line.starts_with("* DB") ? "DBase=20" : "Input";
    const selection::Selection selection = selection::interpret_parameter_line(
        "Plc1.txt " + area + ",Strt=0,No=" + std::to_string((bytes.size() + 1) / 2));
    const profile::Profile profile = profile::read_profile_text(head + line + "\r\n", selection);
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    run::StartUp startup;
    run::Results results;
    plc::Client client;
    client.create();
    document::open_document(results.document);
    run::read_and_show({startup, selection, profile, plan}, client, results);
    document::add_closing_text(results.document, "done");
    document::end_document(results.document);
    return std::move(results.document);
}

// The XML elements between the channel's name and its value, one per line.
std::string xml_elements(const document::Document& doc) {
    const std::string xml = rendered(doc);
    const std::size_t from = xml.find("</Channel>\r\n");
    const std::size_t to = xml.find("<Value>");
    if (from == std::string::npos || to == std::string::npos) return "(no channel)";
    std::string elements;
    for (const char c : std::string_view(xml).substr(from + 12, to - from - 12))
        if (c != '\r') elements += c == '\n' ? ' ' : c;
    return elements;
}

std::string xml_value(const document::Document& doc) {
    const std::string xml = rendered(doc);
    const std::size_t from = xml.find("<Value>") + 7;
    return xml.substr(from, xml.find("</Value>") - from);
}

TEST(ChannelSettingsRun, WordLineGivesChannel) {
    struct Case {
        std::string line;
        std::vector<std::uint8_t> bytes;
        std::string value;     // in every format
        std::string elements;  // XML, between the name and the value
    } cases[] = {
        // No setting: as without them.
        {"* EW0: Temperature;degC", {0x01, 0x2C}, "300", "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> "},
        // Scale: linear, a double, also outside the range.
        {"* EW0: T;degC;Int;scale=0,27648,0,150",
         {0x36, 0x00},
         "75.0",
         "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> <Float>1</Float> "},
        {"* EW0: T;degC;scale=5530,27648,0,100",
         {0x15, 0x9A},
         "0.0",
         "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> <Float>1</Float> "},
        {"* EW0: T;degC;scale=5530,27648,0,100",
         {0x00, 0x00},
         "-25.002260602224432",
         "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> <Float>1</Float> "},
        {"* EW0: T;;scale=0,10,100,0", {0x00, 0x0F}, "-50.0", "<Float>1</Float> "},
        // Decimals: rounded half away from zero, the places shown.
        {"* EW0: T;;decimals=2", {0x01, 0x2C}, "300.00", "<Float>1</Float> <DecimalMode>All</DecimalMode> "},
        {"* EW0: T;;decimals=0", {0xFF, 0xFE}, "-2", "<DecimalMode>All</DecimalMode> "},
        {"* EW0: T;;Real;decimals=1",
         {0x41, 0xAA, 0xCC, 0xCD},
         "21.4",
         "<Float>1</Float> <DecimalMode>All</DecimalMode> "},
        {"* EW0: T;;Real;decimals=0", {0xC0, 0x20, 0x00, 0x00}, "-3", "<DecimalMode>All</DecimalMode> "},
        {"* EW0: T;;scale=0,1000,0,1;decimals=2",
         {0x00, 0x05},
         "0.01",
         "<Float>1</Float> <DecimalMode>All</DecimalMode> "},
        {"* EW0: T;;scale=0,1000,0,-1;decimals=1",
         {0x00, 0x05},
         "0.0",
         "<Float>1</Float> <DecimalMode>All</DecimalMode> "},
        // Limits: on the value shown, numbers as their shortest decimal.
        {"* EW0: T;degC;Int;warn>80;error>95;error<5;warn<+10.50",
         {0x00, 0x50},
         "80",
         "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> <LimitMode>1</LimitMode> "
         "<LimitMaxError>95</LimitMaxError> <LimitMaxWarning>80</LimitMaxWarning> "
         "<LimitMinWarning>10.5</LimitMinWarning> <LimitMinError>5</LimitMinError> "},
        {"* EW0: T;;error<-0.5", {0x00, 0x00}, "0", "<LimitMode>1</LimitMode> <LimitMinError>-0.5</LimitMinError> "},
        // Lookup: a Custom unit, with or without its text.
        {"* EW0: Pump state;;Word;lookup=pump.states",
         {0x00, 0x07},
         "7",
         "<Unit>Custom</Unit> <ValueLookup>pump.states</ValueLookup> "},
        {"* EW0: Pump state;state;lookup=a&b",
         {0x00, 0x01},
         "1",
         "<Unit>Custom</Unit> <CustomUnit>state</CustomUnit> <ValueLookup>a&amp;b</ValueLookup> "},
        // All together, in any order; the type part before a setting counts.
        {"* EW0: Boiler temperature;degC;Int;scale=0,27648,0,150;decimals=1;warn>80;error>95;error<5",
         {0x6C, 0x00},
         "150.0",
         "<Unit>Custom</Unit> <CustomUnit>degC</CustomUnit> <Float>1</Float> <DecimalMode>All</DecimalMode> "
         "<LimitMode>1</LimitMode> <LimitMaxError>95</LimitMaxError> <LimitMaxWarning>80</LimitMaxWarning> "
         "<LimitMinError>5</LimitMinError> "},
        {"* EW0: Flow;l/min;lookup=f;decimals=3;Real;warn<1",
         {0x3F, 0xC0, 0x00, 0x00},
         "1.500",
         "<Unit>Custom</Unit> <CustomUnit>l/min</CustomUnit> <Float>1</Float> <DecimalMode>All</DecimalMode> "
         "<LimitMode>1</LimitMode> <LimitMinWarning>1</LimitMinWarning> <ValueLookup>f</ValueLookup> "},
        {"* EW0: Total;kWh;LReal;decimals=1",
         {0x40, 0xFE, 0x24, 0x0C, 0x9F, 0xBE, 0x76, 0xC9},
         "123456.8",
         "<Unit>Custom</Unit> <CustomUnit>kWh</CustomUnit> <Float>1</Float> <DecimalMode>All</DecimalMode> "},
        // A type part followed by anything else keeps its meaning: the unit is Real, the type Int.
        {"* EW0: T;Real;x;warn>1",
         {0x00, 0x02},
         "2",
         "<Unit>Custom</Unit> <CustomUnit>Real</CustomUnit> <LimitMode>1</LimitMode> "
         "<LimitMaxWarning>1</LimitMaxWarning> "},
        // A data-block line: its type part before its settings.
        {"* DB20.DBW0: Supply temperature;degC;Real;warn>70",
         {0x42, 0x90, 0x00, 0x00},
         "72.0",
         "<Unit>Custom</Unit> <CustomUnit>Real</CustomUnit> <Float>1</Float> <LimitMode>1</LimitMode> "
         "<LimitMaxWarning>70</LimitMaxWarning> "},
        // Settings and the type part beyond the name's 99 characters; the unit
        // comes from those, as without settings.
        {"* EW0: " + std::string(110, 'n') + ";u;DInt;error>9",
         {0x00, 0x01, 0x00, 0x00},
         "65536",
         "<Unit>Custom</Unit> <CustomUnit>DInt</CustomUnit> <LimitMode>1</LimitMode> "
         "<LimitMaxError>9</LimitMaxError> "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const document::Document doc = run_line(c.line, c.bytes);
        EXPECT_EQ(xml_elements(doc), c.elements);
        EXPECT_EQ(xml_value(doc), c.value);
        const std::string statistic = rendered(doc, "statistic");
        EXPECT_NE(statistic.find(": " + c.value + "\r\n"), std::string::npos) << statistic;
        const std::string context = rendered(doc, "context");
        EXPECT_NE(context.find(" " + c.value + ", <"), std::string::npos) << context;
    }
}

TEST(ChannelSettingsRun, LimitsJudgeTheValueShown) {
    // 79.96 shows as 80.0 with one place: not above 80; 80.06 shows as 80.1.
    const document::Document at = run_line("* EW0: T;;scale=0,10000,0,100;decimals=1;warn>80", {0x1F, 0x3C});
    EXPECT_EQ(rendered(at, "plugin").substr(0, 6), "S7 OK ");
    const document::Document above = run_line("* EW0: T;;scale=0,10000,0,100;decimals=1;warn>80", {0x1F, 0x46});
    EXPECT_EQ(rendered(above, "plugin").substr(0, 11), "S7 WARNING ");
}

TEST(ChannelSettingsRun, BadSettingEndsTheRunNamingLineAndPart) {
    struct Case {
        std::string part;
        std::string why;
    } cases[] = {
        {"warn>8O", "a number that does not parse"},
        {"error<1e3", "a number that does not parse"},
        {"decimals=1,5", "a number that does not parse"},
        {"scale=0,27648,0", "a number that does not parse"},
        {"scale=100,100.0,0,1", "scale with RAW_LOW equal to RAW_HIGH"},
        {"decimals=7", "decimals outside 0 to 6"},
        {"decimals=-1", "decimals outside 0 to 6"},
        {"decimals=1.5", "decimals outside 0 to 6"},
        {"max>3", "unknown key"},
        {"Warn>3", "unknown key"},
        {"lookup=", "lookup without a name"},
    };
    const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt Input,Strt=0,No=2");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        try {
            profile::read_profile_text(
                head + "* EW0: Good;;warn>1\r\n* EW2: T;degC;Int;warn>1;" + c.part + ";error>2\r\n", selection);
            ADD_FAILURE() << "no failure";
        } catch (const ParseFailure& failure) {
            EXPECT_EQ(std::string(failure.what()), "not a setting: '" + c.part + "' (profile line 6, " + c.why + ")");
        }
    }
    // A line the selection does not read is not looked at.
    EXPECT_NO_THROW(profile::read_profile_text(head + "* EW8: T;;max>3\r\n* AW0: T;;max>3\r\n", selection));
}

TEST(ChannelSettingsRun, LaterLineForTheSameWordReplacesItsSettings) {
    const selection::Selection selection = selection::interpret_parameter_line("Plc1.txt Input,Strt=0,No=1");
    const profile::Profile profile =
        profile::read_profile_text(head + "* EW0: T;;Real;warn>1\r\n* EW0: T\r\n", selection);
    const plan::ChannelPlan plan = plan::plan_channels(selection, profile);
    const plan::PlannedChannel& channel = plan.areas.at(0).channels.at(0);
    EXPECT_EQ(channel.type, values::ValueType::Int);
    EXPECT_EQ(channel.presentation, -1);
}

}  // namespace
