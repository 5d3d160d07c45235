// The monitoring plugin's output, byte for byte, its exit codes, and its
// performance data read back by a parser written from the Monitoring Plugins
// guidelines.
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "formats/monitoring_plugin.h"
#include "formats/perfdata.h"

namespace {

using namespace values;
using namespace document;
using namespace formats;

// Builds a Channel from its parts so each case fits in one expression. Limits default to an empty
// Limits and bit defaults to false, so a plain call gives a channel that no threshold can push
// beyond a limit.
document::Channel channel(std::string name, std::string unit, Value value, Limits limits = {}, bool bit = false) {
    Channel c;
    c.name = std::move(name);
    c.unit = std::move(unit);
    c.value = value;
    c.limits = limits;
    c.bit = bit;
    return c;
}

// Takes the thresholds in the order warn above, warn below, error above, error below, and reorders
// them into Limits, whose pairs hold the lower bound first and the upper bound second. Example:
// limits(80, nullopt, 95, 5) gives {{nullopt, 80}, {5, 95}}.
values::Limits limits(std::optional<double> warn_above, std::optional<double> warn_below,
                      std::optional<double> error_above, std::optional<double> error_below) {
    return Limits{{warn_below, warn_above}, {error_below, error_above}};
}

// Builds the document of an orderly run: opened, each channel added in the given order, the
// closing text, then ended. The closing text is what the status line shows after the status word.
document::Document good_run(const std::vector<Channel>& channels) {
    Document doc;
    open_document(doc);
    for (const Channel& c : channels) add_channel(doc, c);
    add_closing_text(doc, "(SPS) Boiler house: Word-Values for Input");
    end_document(doc);
    return doc;
}

// Warn above 80, no warn below, error above 95, error below 5. The expected perfdata writes these
// as the warn range ~:80 and the crit range 5:95.
const values::Limits boiler = limits(80, std::nullopt, 95, 5);

// The status word and exit code follow the worst channel: OK and 0 when none is beyond a limit,
// WARNING and 1, CRITICAL and 2. Each channel beyond a limit adds a line after the status line
// with its value and the limit it passed. A unit goes into the label in brackets unless it is an
// accepted UOM such as %. Quotes, equals signs and bars in a name become underscores in the label,
// while the detail line turns a bar into a slash.
TEST(MonitoringPlugin, StatusLinePerfdataAndChannelsBeyondALimit) {
    struct Case {
        const char* what;
        std::vector<document::Channel> channels;
        std::string text;
        int exit_code;
    } cases[] = {
        {"ok, units in the label or as UOM",
         {channel("EW0: Flow", "l/min", std::int64_t{12}), channel("AW0: Valve", "%", std::int64_t{40}),
          channel("EW2: Spare", "", std::uint64_t{65535})},
         "S7 OK - (SPS) Boiler house: Word-Values for Input | 'EW0: Flow [l/min]'=12;;;; 'AW0: Valve'=40%;;;; "
         "'EW2: Spare'=65535;;;;\n",
         0},
        {"no channel", {}, "S7 OK - (SPS) Boiler house: Word-Values for Input\n", 0},
        // A value on a limit is within it: every limit is strict.
        {"on the warn limit above",
         {channel("EW64: Boiler temperature", "degC", 80.0f, boiler)},
         "S7 OK - (SPS) Boiler house: Word-Values for Input | 'EW64: Boiler temperature [degC]'=80.0;~:80;5:95;;\n",
         0},
        {"on the error limit above, beyond warn",
         {channel("EW64: Boiler temperature", "degC", 95.0f, boiler)},
         "S7 WARNING - (SPS) Boiler house: Word-Values for Input | 'EW64: Boiler temperature [degC]'=95.0;~:80;5:95;;\n"
         "EW64: Boiler temperature = 95.0 degC (warn above 80)\n",
         1},
        {"on the warn limit below",
         {channel("EW66: Level", "%", std::int64_t{10}, limits(std::nullopt, 10, std::nullopt, 5))},
         "S7 OK - (SPS) Boiler house: Word-Values for Input | 'EW66: Level'=10%;10:;5:;;\n",
         0},
        {"on the error limit below, beyond warn",
         {channel("EW66: Level", "%", std::int64_t{5}, limits(std::nullopt, 10, std::nullopt, 5))},
         "S7 WARNING - (SPS) Boiler house: Word-Values for Input | 'EW66: Level'=5%;10:;5:;;\n"
         "EW66: Level = 5 % (warn below 10)\n",
         1},
        {"beyond warn",
         {channel("EW64: Boiler temperature", "degC", 80.5f, boiler)},
         "S7 WARNING - (SPS) Boiler house: Word-Values for Input | 'EW64: Boiler temperature [degC]'=80.5;~:80;5:95;;\n"
         "EW64: Boiler temperature = 80.5 degC (warn above 80)\n",
         1},
        {"beyond error, and another channel beyond warn",
         {channel("EW64: Boiler temperature", "degC", 96.5f, boiler),
          channel("EW66: Level", "%", std::int64_t{5}, limits(std::nullopt, 10, std::nullopt, std::nullopt))},
         "S7 CRITICAL - (SPS) Boiler house: Word-Values for Input | 'EW64: Boiler temperature [degC]'=96.5;~:80;5:95;; "
         "'EW66: Level'=5%;10:;;;\n"
         "EW64: Boiler temperature = 96.5 degC (error above 95)\n"
         "EW66: Level = 5 % (warn below 10)\n",
         2},
        {"below an error limit",
         {channel("EW64: Boiler temperature", "degC", 4.0f, boiler)},
         "S7 CRITICAL - (SPS) Boiler house: Word-Values for Input | 'EW64: Boiler temperature [degC]'=4.0;~:80;5:95;;\n"
         "EW64: Boiler temperature = 4.0 degC (error below 5)\n",
         2},
        {"a bit channel",
         {channel("E0.3: Pump running", "Bool", std::int64_t{0}, limits({}, {}, {}, 1), true)},
         "S7 CRITICAL - (SPS) Boiler house: Word-Values for Input | 'E0.3: Pump running [Bool]'=0;;1:;0;1\n"
         "E0.3: Pump running = 0 Bool (error below 1)\n",
         2},
        {"bar in the name of a channel beyond a limit",
         {channel("EW4: Flow|return", "l/min", std::int64_t{65},
                  limits(std::nullopt, 100, std::nullopt, std::nullopt))},
         "S7 WARNING - (SPS) Boiler house: Word-Values for Input | 'EW4: Flow_return [l/min]'=65;100:;;;\n"
         "EW4: Flow/return = 65 l/min (warn below 100)\n",
         1},
        {"quote, equals sign and bar in a name",
         {channel("MW0: a'b=c|d", "", std::int64_t{-3})},
         "S7 OK - (SPS) Boiler house: Word-Values for Input | 'MW0: a_b_c_d'=-3;;;;\n",
         0},
    };
    // Each case renders a fresh document, with 0 passed as the orderly code, so only the channels
    // decide the exit code. A value of 95 equals the error limit, so it is beyond warn only and
    // gives WARNING.
    const MonitoringPlugin plugin;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const document::Document doc = good_run(c.channels);
        EXPECT_EQ(plugin.render(doc), c.text);
        EXPECT_EQ(plugin.exit_code(doc, 0), c.exit_code);
    }
}

// Every early, connection, fatal, failure or run-time-limit error renders as UNKNOWN with exit
// code 3, whatever orderly code is passed; the failure case passes 1. The message takes the place
// of the closing text on the status line, and channels added before the failure still appear as
// perfdata.
TEST(MonitoringPlugin, EveryRunThatCouldNotReadIsUnknown) {
    struct Case {
        const char* what;
        document::Document doc;
        int orderly_code;
        std::string text;
    };
    // The early error goes into a document that was never opened.
    document::Document early;
    document::add_early_error(early, "Error 1006: Profile /x/Gone.Prf missing...");
    Document refused;
    document::open_document(refused);
    document::add_error(refused, "Unit Connection: SPS TCP : Connection refused");
    document::end_document(refused);
    Document fatal;
    open_document(fatal);
    document::add_fatal_error(fatal, "Error 1008: SPS Date/Time failed...");
    // This document is never ended: add_failure follows a channel in a document that is still
    // open.
    Document failed;
    open_document(failed);
    document::add_channel(failed, channel("EW0: a", "", std::int64_t{1}));
    document::add_failure(failed, "Error 1009: cannot write the trace");
    Document limit;
    open_document(limit);
    add_error(limit, "Multiread Vars: SPS Run time limit of 5 s reached");
    end_document(limit);
    const Case cases[] = {
        {"profile missing", early, 0, "S7 UNKNOWN - Error 1006: Profile /x/Gone.Prf missing...\n"},
        {"connection refused", refused, 0, "S7 UNKNOWN - Unit Connection: SPS TCP : Connection refused\n"},
        {"clock failed", fatal, 0, "S7 UNKNOWN - Error 1008: SPS Date/Time failed...\n"},
        {"failure exit", failed, 1, "S7 UNKNOWN - Error 1009: cannot write the trace | 'EW0: a'=1;;;;\n"},
        {"run time limit", limit, 0, "S7 UNKNOWN - Multiread Vars: SPS Run time limit of 5 s reached\n"},
    };
    const MonitoringPlugin plugin;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(plugin.render(c.doc), c.text);
        EXPECT_EQ(plugin.exit_code(c.doc, c.orderly_code), 3);
    }
}

// A document of plain lines renders each line with a line feed and no status prefix, the empty
// line as a bare line feed. Exit code 3 makes help and version output UNKNOWN.
TEST(MonitoringPlugin, HelpAndVersionEndInLineFeedsAndAreUnknown) {
    document::Document doc;
    document::add_plain_line(doc, "usage: check_brimtoquel");
    add_plain_line(doc, "");
    const MonitoringPlugin plugin;
    EXPECT_EQ(plugin.render(doc), "usage: check_brimtoquel\n\n");
    EXPECT_EQ(plugin.exit_code(doc, 0), 3);
}

// With both limits absent the range is empty. Above only gives ~:above, below only gives below:,
// and both give below:above. Numbers are written in plain decimal with no exponent and no trailing
// zeros, so 1e21 becomes a 1 followed by 21 zeros.
TEST(Perfdata, RangeForEveryCombinationOfLimits) {
    struct Case {
        std::optional<double> above, below;
        const char* range;
    } cases[] = {
        {std::nullopt, std::nullopt, ""},
        {80, std::nullopt, "~:80"},
        {std::nullopt, 10, "10:"},
        {80, 10, "10:80"},
        {-0.5, -20, "-20:-0.5"},
        {1e21, std::nullopt, "~:1000000000000000000000"},
        {0.1, 0, "0:0.1"},
    };
    for (const auto& c : cases) EXPECT_EQ(formats::perfdata_range(c.above, c.below), c.range);
}

// One performance-data item as the guidelines give it:
// 'label'=value[UOM];[warn];[crit];[min];[max]; a label in quotes may hold
// blanks, a quote inside it is written twice; value, min and max are
// [-0-9.]; warn and crit are ranges [@][start:][end] with "~" for minus
// infinity.
struct Item {
    // Each field holds the text of one capture group, in declaration order. A field is empty where
    // the optional part was absent.
    std::string label, value, uom, warn, crit, min, max;
};

// Matches the whole text or returns nullopt, so a stray character, a missing semicolon or a unit
// outside the pattern's list fails the calling test. The only UOMs the pattern allows are %, s,
// ms, us, B, KB, MB, GB, TB and c, which is why units such as l/min or degC must move into the
// label. The regex is static so it is compiled once.
std::optional<Item> parse_item(const std::string& text) {
    static const std::regex item(R"(^'((?:[^']|'')+)'=(-?[0-9]+(?:\.[0-9]+)?)(%|s|ms|us|B|KB|MB|GB|TB|c)?)"
                                 R"(;((?:@?(?:(?:~|-?[0-9]+(?:\.[0-9]+)?):)?(?:-?[0-9]+(?:\.[0-9]+)?)?)?))"
                                 R"(;((?:@?(?:(?:~|-?[0-9]+(?:\.[0-9]+)?):)?(?:-?[0-9]+(?:\.[0-9]+)?)?)?))"
                                 R"(;(-?[0-9]+(?:\.[0-9]+)?)?;(-?[0-9]+(?:\.[0-9]+)?)?$)");
    std::smatch m;
    if (!std::regex_match(text, m, item)) return std::nullopt;
    // Unmatched optional groups convert to empty strings.
    return Item{m[1], m[2], m[3], m[4], m[5], m[6], m[7]};
}

// Each channel's perfdata must parse back field by field. Floats come out without an exponent:
// 1e-7f as 0.0000001, and 3e38f as a 39-digit whole number followed by .0. A bit channel gets min
// 0 and max 1. An unsigned value beyond the 32-bit signed range is written whole.
TEST(Perfdata, ReadsBackByTheGuidelinesGrammar) {
    struct Case {
        document::Channel channel;
        Item item;
    } cases[] = {
        {channel("EW0: Flow", "l/min", std::int64_t{-12}), {"EW0: Flow [l/min]", "-12", "", "", "", "", ""}},
        {channel("AW0: Valve", "%", std::uint64_t{4000000000}, limits(90, 10, 99, 1)),
         {"AW0: Valve", "4000000000", "%", "10:90", "1:99", "", ""}},
        {channel("DB10.DBW0: Temp", "degC", 21.5f, limits(std::nullopt, std::nullopt, 95, std::nullopt)),
         {"DB10.DBW0: Temp [degC]", "21.5", "", "", "~:95", "", ""}},
        {channel("MW4: tiny", "s", 1e-7f), {"MW4: tiny", "0.0000001", "s", "", "", "", ""}},
        {channel("MW8: huge", "B", 3e38f),
         {"MW8: huge", "300000000549775575777803994281145270272.0", "B", "", "", "", ""}},
        {channel("M10.7: Door | open='yes'", "", std::int64_t{1}, {}, true),
         {"M10.7: Door _ open__yes_", "1", "", "", "", "0", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.channel.name);
        const std::string text = formats::perfdata(c.channel);
        const std::optional<Item> item = parse_item(text);
        // ASSERT_TRUE returns from the whole test, so later cases are skipped after the first
        // unparsable item. The streamed text shows that item.
        ASSERT_TRUE(item) << text;
        EXPECT_EQ(item->label, c.item.label);
        EXPECT_EQ(item->value, c.item.value);
        EXPECT_EQ(item->uom, c.item.uom);
        EXPECT_EQ(item->warn, c.item.warn);
        EXPECT_EQ(item->crit, c.item.crit);
        EXPECT_EQ(item->min, c.item.min);
        EXPECT_EQ(item->max, c.item.max);
    }
}

}  // namespace
