// The sensor document in PRTG XML and the two line formats, byte for byte.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "formats/context_lines.h"
#include "formats/format_registry.h"

namespace {

using FormatName = std::string_view;
using namespace values;
using namespace document;
using namespace formats;

// A gathered document and the format it is rendered in.
struct Document : document::Document {
    // Defaults to prtg; tests set format before rendering to pick one of the formats in
    // sensor_formats.
    FormatName format = "prtg";
    // Looks the format up by name in the registry on every call, so format must name a registered
    // format when text() runs.
    std::string text() const { return formats::find_format(format)->render(*this); }
};

// How a value text of the old word walk is typed: a 16-bit word whose values
// from 32768 on are negative, a whole number, or a floating-point number.
enum class ValueShape { Word16, Whole, Float };

// The text is parsed as a whole number first. The Word16 shape then narrows it to 16 bits modulo
// 65536, so 65531 becomes -5 and 40000 becomes -25536. The Float shape replaces the value with
// std::stof, so "21.5" ends as 21.5 even though std::stoll read 21. Whole keeps the 64-bit value.
void add_channel(Document& doc, std::string_view name, std::string_view value_text, std::string_view unit,
                 ValueShape shape = ValueShape::Word16) {
    const std::string v(value_text);
    values::Value value = std::stoll(v);
    if (shape == ValueShape::Word16) value = std::int64_t{static_cast<std::int16_t>(std::stoll(v))};
    if (shape == ValueShape::Float) value = std::stof(v);
    document::add_channel(doc, std::string(name), std::string(unit), value);
}

// Counts the entries holding a Channel, independent of what the format renders; the bool from
// holds_alternative adds 0 or 1.
int channel_count(const Document& doc) {
    int n = 0;
    for (const document::Entry& entry : doc.entries) n += std::holds_alternative<Channel>(entry);
    return n;
}

const FormatName sensor_formats[] = {"prtg", "statistic", "context"};

std::string format_name(FormatName f) { return std::string(f); }

// Lines joined with CR LF after each.
std::string doc(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) out += line + "\r\n";
    return out;
}

const char* const closing_text = "(SPS) Boiler house: Word-Values for Input";

// Through Word16, 65531 appears as -5 in every expected text.
void good_run(Document& run) {
    open_document(run);
    add_channel(run, "EW0: Boiler", "12", "bar");
    add_channel(run, "EW2: Pump", "65531", "Int");
    add_closing_text(run, closing_text);
    end_document(run);
}

// The channel goes into an unopened document, so only its own lines appear. prtg then omits Unit
// and CustomUnit for the empty unit, and the line formats show it as #.
void empty_unit(Document& run) { add_channel(run, "MW4: Spare", "0", ""); }

void connection_fails(Document& run) {
    open_document(run);
    add_error(run, "Unit Connection: SPS Library Error (-1)");
    end_document(run);
}

// An early error in an unopened document makes prtg write a complete Prtg element by itself, while
// the line formats write the bare message. The document's error flag stays false here, unlike for
// a connection error.
void profile_invalid(Document& run) { add_early_error(run, "Error 1007: Profile Parameters invalid..."); }

void no_channel(Document& run) {
    open_document(run);
    add_closing_text(run, closing_text);
    end_document(run);
}

struct DocumentCase {
    const char* name;
    std::function<void(Document&)> run;
    FormatName format;
    std::string expected;
    // Compared with the document's error flag after the builder has run.
    bool error;
};

// Both line formats write the same text for a connection error: a commented error line, then an
// empty line.
const std::string connection_failed_other = doc({"# Error: Unit Connection: SPS Library Error (-1)", ""});
const std::string profile_invalid_other = doc({"Error 1007: Profile Parameters invalid..."});

const DocumentCase documents[] = {
    {"good run", good_run, "prtg",
     doc({"", "<Prtg>", "", "<Result><Channel>EW0: Boiler</Channel>", "<Unit>Custom</Unit>",
          "<CustomUnit>bar</CustomUnit>", "<Value>12</Value></Result>", "", "<Result><Channel>EW2: Pump</Channel>",
          "<Unit>Custom</Unit>", "<CustomUnit>Int</CustomUnit>", "<Value>-5</Value></Result>", "",
          "<Text>(SPS) Boiler house: Word-Values for Input</Text>", "", "</Prtg>", ""}),
     false},
    {"good run", good_run, "statistic",
     doc({"Message.EW0: Boiler: EW0: Boiler (bar)", "Statistic.EW0: Boiler: 12", "",
          "Message.EW2: Pump: EW2: Pump (Int)", "Statistic.EW2: Pump: -5", "",
          "# (SPS) Boiler house: Word-Values for Input", ""}),
     false},
    {"good run", good_run, "context",
     doc({"ConText.EW0__Boiler 12, <EW0: Boiler (bar)>", "ConText.EW2__Pump -5, <EW2: Pump (Int)>",
          "# (SPS) Boiler house: Word-Values for Input", ""}),
     false},
    {"empty unit", empty_unit, "prtg", doc({"", "<Result><Channel>MW4: Spare</Channel>", "<Value>0</Value></Result>"}),
     false},
    {"empty unit", empty_unit, "statistic", doc({"Message.MW4: Spare: MW4: Spare (#)", "Statistic.MW4: Spare: 0", ""}),
     false},
    {"empty unit", empty_unit, "context", doc({"ConText.MW4__Spare 0, <MW4: Spare (#)>"}), false},
    {"connection fails", connection_fails, "prtg",
     doc({"", "<Prtg>", "<Error>1</Error>", "<Text>Unit Connection: SPS Library Error (-1)</Text>", "", "", "</Prtg>",
          ""}),
     true},
    {"connection fails", connection_fails, "statistic", connection_failed_other, true},
    {"connection fails", connection_fails, "context", connection_failed_other, true},
    {"profile invalid", profile_invalid, "prtg",
     doc({"<Prtg>", "", "<Error>1</Error>", "<Text>Error 1007: Profile Parameters invalid...</Text>", "", "</Prtg>"}),
     false},
    {"profile invalid", profile_invalid, "statistic", profile_invalid_other, false},
    {"profile invalid", profile_invalid, "context", profile_invalid_other, false},
    {"no channel", no_channel, "prtg",
     doc({"", "<Prtg>", "", "<Text>(SPS) Boiler house: Word-Values for Input</Text>", "", "</Prtg>", ""}), false},
    {"no channel", no_channel, "statistic", doc({"# (SPS) Boiler house: Word-Values for Input", ""}), false},
};

// Each case runs its builder on a fresh document of the case's format, then compares the rendered
// text and the error flag.
TEST(SensorOutput, CompleteDocuments) {
    for (const auto& c : documents) {
        SCOPED_TRACE(std::string(c.name) + ", " + format_name(c.format));
        Document run;
        run.format = c.format;
        c.run(run);
        EXPECT_EQ(run.text(), c.expected);
        EXPECT_EQ(run.error, c.error);
    }
}

// With the default Word16 shape, texts 32768 to 65535 show as -32768 to -1, while 0, 32767 and -1
// pass unchanged. Every format shows the same signed number.
TEST(SensorOutput, SignedConversion) {
    struct Case {
        const char* value_text;
        const char* shown;
    } cases[] = {
        {"32767", "32767"}, {"32768", "-32768"}, {"32769", "-32767"}, {"65535", "-1"}, {"0", "0"}, {"-1", "-1"},
    };
    for (const auto& c : cases) {
        for (FormatName f : sensor_formats) {
            SCOPED_TRACE(std::string(c.value_text) + ", " + format_name(f));
            Document run;
            run.format = f;
            add_channel(run, "EW0: w", c.value_text, "u");
            const std::string v = c.shown;
            const std::string expected =
                f == "prtg"        ? doc({"", "<Result><Channel>EW0: w</Channel>", "<Unit>Custom</Unit>",
                                          "<CustomUnit>u</CustomUnit>", "<Value>" + v + "</Value></Result>"})
                : f == "statistic" ? doc({"Message.EW0: w: EW0: w (u)", "Statistic.EW0: w: " + v, ""})
                                   : doc({"ConText.EW0__w " + v + ", <EW0: w (u)>"});
            EXPECT_EQ(run.text(), expected);
        }
    }
}

// The statistic format renders only the first ten channels. The text checked inside the loop at
// ten channels must equal the text after twelve, while the document still holds all twelve.
TEST(SensorOutput, StatisticShowsTenChannelsARun) {
    Document run;
    run.format = "statistic";
    std::string expected;
    for (int i = 0; i < 12; ++i) {
        const std::string name = "EW" + std::to_string(2 * i) + ": w";
        add_channel(run, name, std::to_string(i), "Int");
        if (i < 10)
            expected +=
                doc({"Message." + name + ": " + name + " (Int)", "Statistic." + name + ": " + std::to_string(i), ""});
        if (i == 9) {
            EXPECT_EQ(run.text(), expected);
        }
    }
    EXPECT_EQ(run.text(), expected);
    EXPECT_EQ(channel_count(run), 12);
}

// Eleven channels with the same name are all kept in every format, with no merging of duplicates.
TEST(SensorOutput, ChannelCounterRisesInEveryFlavour) {
    for (FormatName f : sensor_formats) {
        SCOPED_TRACE(format_name(f));
        Document run;
        run.format = f;
        for (int i = 0; i < 11; ++i) add_channel(run, "EW0: w", "1", "");
        EXPECT_EQ(channel_count(run), 11);
    }
}

// The ConText key turns each of the nine characters colon, blank, slash, backslash, both square
// brackets, asterisk and both parentheses into an underscore. Dot, hyphen, underscore, angle
// brackets, ampersand and tab stay as they are. A name of over a hundred characters is mapped
// whole, not cut.
TEST(SensorOutput, ConTextKeyReplacesNineCharacters) {
    Document run;
    run.format = "context";
    add_channel(run, "DB1.DBW0: a/b\\c[d]*(e)", "7", "Int");
    EXPECT_EQ(run.text(), "ConText.DB1.DBW0__a_b_c_d___e_ 7, <DB1.DBW0: a/b\\c[d]*(e) (Int)>\r\n");

    EXPECT_EQ(formats::context_name("a_b-c.d<e>&f\tg"), "a_b-c.d<e>&f\tg");
    const std::string long_name = "DB1.DBW0: " + std::string(60, 'x') + " (" + std::string(60, 'y') + ")";
    const std::string long_key = "DB1.DBW0__" + std::string(60, 'x') + "__" + std::string(60, 'y') + "_";
    EXPECT_EQ(formats::context_name(long_name), long_key);
}

// Error messages and closing texts lose leading and trailing blanks, tabs and CR. An early error
// keeps them in the line formats, but prtg trims it.
TEST(SensorOutput, MessagesAndTextsAreTrimmed) {
    const std::string message = " \t Unit Connection: x  ";
    const std::string text = "  (SPS) a: Word-Values for Input \r";
    struct Case {
        FormatName format;
        std::function<void(Document&)> write;
        std::string expected;
    } cases[] = {
        {"prtg", [&](Document& r) { add_error(r, message); },
         doc({"<Error>1</Error>", "<Text>Unit Connection: x</Text>", ""})},
        {"statistic", [&](Document& r) { add_error(r, message); }, doc({"# Error: Unit Connection: x"})},
        {"prtg", [&](Document& r) { add_early_error(r, message); },
         doc({"<Prtg>", "", "<Error>1</Error>", "<Text>Unit Connection: x</Text>", "", "</Prtg>"})},
        // The plain early error line keeps its blanks.
        {"statistic", [&](Document& r) { add_early_error(r, message); }, doc({message})},
        {"context", [&](Document& r) { add_early_error(r, message); }, doc({message})},
        {"prtg", [&](Document& r) { add_closing_text(r, text); },
         doc({"", "<Text>(SPS) a: Word-Values for Input</Text>"})},
        {"context", [&](Document& r) { add_closing_text(r, text); }, doc({"# (SPS) a: Word-Values for Input"})},
        // Channel names and units are written as passed.
        {"statistic", [&](Document& r) { add_channel(r, " EW0: a ", "1", " u "); },
         doc({"Message. EW0: a :  EW0: a  ( u )", "Statistic. EW0: a : 1", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        Document run;
        run.format = c.format;
        c.write(run);
        EXPECT_EQ(run.text(), c.expected);
    }
}

// prtg escapes &, < and > in channel names, units, error messages, closing texts and early errors
// alike.
TEST(SensorOutput, XmlFlavourEscapesMarkupCharacters) {
    Document run;
    open_document(run);
    add_channel(run, "EW0: a<b>&c", "1", "m&s<");
    add_error(run, "A & B <x>");
    add_closing_text(run, "(SPS) R&D: <all>");
    end_document(run);
    EXPECT_EQ(run.text(), doc({"", "<Prtg>", "", "<Result><Channel>EW0: a&lt;b&gt;&amp;c</Channel>",
                               "<Unit>Custom</Unit>", "<CustomUnit>m&amp;s&lt;</CustomUnit>",
                               "<Value>1</Value></Result>", "<Error>1</Error>", "<Text>A &amp; B &lt;x&gt;</Text>", "",
                               "", "<Text>(SPS) R&amp;D: &lt;all&gt;</Text>", "", "</Prtg>", ""}));

    Document early;
    add_early_error(early, "Error 1006: Profile /a&b/<x>.txt missing...");
    EXPECT_EQ(early.text(), doc({"<Prtg>", "", "<Error>1</Error>",
                                 "<Text>Error 1006: Profile /a&amp;b/&lt;x&gt;.txt missing...</Text>", "", "</Prtg>"}));
}

// Every element a channel can have, in PRTG's order, with texts that grow the
// most when escaped and numbers of every length.
TEST(SensorOutput, XmlChannelWithEveryElement) {
    Document run;
    open_document(run);
    // Pairs hold the lower bound first and the upper second. The error pair here is inverted, and
    // the expected output shows that the limits are written as given, without any check of order.
    document::Channel channel;
    channel.name = "EW0: " + std::string(40, '&');
    channel.unit = "&<>";
    channel.value = 1e300;
    // The text replaces the formatted value, so Value shows these 317 characters rather than
    // 1e300. The warning text itself is not written; only Warning 1 appears.
    channel.text = "-" + std::string(309, '9') + ".000000";
    channel.decimals = 6;
    channel.limits = {{-0.5, 80}, {1e23, -1.7976931348623157e308}};
    channel.lookup = "a&b";
    channel.warning = "why";
    add_channel(run, channel);
    end_document(run);
    // Each & grows to the five characters &amp;, so the 40 ampersands become 200 characters.
    std::string amps;
    for (int i = 0; i < 40; ++i) amps += "&amp;";
    // The largest double's 309 digits.
    const std::string largest =
        "1797693134862315708145274237317043567980705675258449965989174768031572607800285387605895586327668781"
        "7154045895351438246423432132688946418276846754670353751698604991057655128207624549009038932894407586"
        "8508455133942304583236903222948165808559332123348274797826204144723168738177180919299881250404026184124858368";
    // 1e23 has no exact double, so it is written as the nearest double's whole digits. Float 1
    // appears because the value is a double, and decimals 6 gives DecimalMode All.
    EXPECT_EQ(run.text(),
              doc({"", "<Prtg>", "", "<Result><Channel>EW0: " + amps + "</Channel>", "<Unit>Custom</Unit>",
                   "<CustomUnit>&amp;&lt;&gt;</CustomUnit>", "<Float>1</Float>", "<DecimalMode>All</DecimalMode>",
                   "<LimitMode>1</LimitMode>", "<LimitMaxError>-" + largest + "</LimitMaxError>",
                   "<LimitMaxWarning>80</LimitMaxWarning>", "<LimitMinWarning>-0.5</LimitMinWarning>",
                   "<LimitMinError>99999999999999991611392</LimitMinError>", "<ValueLookup>a&amp;b</ValueLookup>",
                   "<Warning>1</Warning>", "<Value>" + channel.text + "</Value></Result>", "", "</Prtg>", ""}));
}

// The line formats write markup characters unescaped, in the key, the label, the error line and
// the closing text.
TEST(SensorOutput, OtherFlavoursWriteMarkupCharactersAsTheyAre) {
    Document statistic;
    statistic.format = "statistic";
    add_channel(statistic, "EW0: a<b>&c", "1", "m&s<");
    add_error(statistic, "A & B <x>");
    add_closing_text(statistic, "(SPS) R&D: <all>");
    EXPECT_EQ(statistic.text(), doc({"Message.EW0: a<b>&c: EW0: a<b>&c (m&s<)", "Statistic.EW0: a<b>&c: 1", "",
                                     "# Error: A & B <x>", "# (SPS) R&D: <all>"}));

    Document context;
    context.format = "context";
    add_channel(context, "EW0: a<b>&c", "1", "m&s<");
    add_early_error(context, "A & B <x>");
    EXPECT_EQ(context.text(), doc({"ConText.EW0__a<b>&c 1, <EW0: a<b>&c (m&s<)>", "A & B <x>"}));
}

// A plain line in an unopened document renders alone with CR LF, with no Prtg element around it
// even in prtg.
TEST(SensorOutput, PlainLineStandsAlone) {
    for (FormatName f : sensor_formats) {
        SCOPED_TRACE(format_name(f));
        Document run;
        run.format = f;
        add_plain_line(run, "* Trace-File failed...");
        EXPECT_EQ(run.text(), "* Trace-File failed...\r\n");
    }
}

// add_failure writes what fits the document's state. An unopened prtg document gets a complete
// Prtg element, and an unopened context document gets the bare message. An open prtg document gets
// the error closed into its element, and an open statistic document gets a commented error line.
// An ended prtg document stays as it was, without the message.
TEST(SensorOutput, FailureEndsTheDocumentInTheStateItIsIn) {
    const std::string message = "Error 1009: not an integer: 'x'";
    struct Case {
        FormatName format;
        std::function<void(Document&)> before;
        std::string expected;
    } cases[] = {
        {"prtg", [](Document&) {},
         doc({"<Prtg>", "", "<Error>1</Error>", "<Text>" + message + "</Text>", "", "</Prtg>"})},
        {"context", [](Document&) {}, doc({message})},
        {"prtg", [](Document& d) { open_document(d); },
         doc({"", "<Prtg>", "<Error>1</Error>", "<Text>" + message + "</Text>", "", "</Prtg>"})},
        {"statistic", [](Document& d) { open_document(d); }, doc({"# Error: " + message})},
        {"prtg", [](Document& d) { open_document(d), end_document(d); }, doc({"", "<Prtg>", "", "</Prtg>", ""})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.expected));
        Document d;
        d.format = c.format;
        c.before(d);
        add_failure(d, message);
        EXPECT_EQ(d.text(), c.expected);
    }
}

// Word16 wraps 40000 to -25536, which is 40000 minus 65536. Whole keeps the 32-bit extremes. Float
// keeps the sign of -0.0.
TEST(SensorOutput, ValueShapes) {
    struct Case {
        ValueShape shape;
        const char* value_text;
        const char* shown;
    } cases[] = {
        {ValueShape::Word16, "40000", "-25536"},
        {ValueShape::Whole, "40000", "40000"},
        {ValueShape::Whole, "4294967295", "4294967295"},
        {ValueShape::Whole, "-2147483648", "-2147483648"},
        {ValueShape::Float, "21.5", "21.5"},
        {ValueShape::Float, "-0.0", "-0.0"},
    };
    for (const auto& c : cases) {
        for (FormatName f : sensor_formats) {
            SCOPED_TRACE(std::string(c.value_text) + ", " + format_name(f));
            Document run;
            run.format = f;
            add_channel(run, "DB10.DBW0: Temp", c.value_text, "degC", c.shape);
            const std::string v = c.shown;
            std::vector<std::string> xml{"", "<Result><Channel>DB10.DBW0: Temp</Channel>", "<Unit>Custom</Unit>",
                                         "<CustomUnit>degC</CustomUnit>"};
            // Only a float value gets the Float element in prtg.
            if (c.shape == ValueShape::Float) xml.push_back("<Float>1</Float>");
            xml.push_back("<Value>" + v + "</Value></Result>");
            const std::string expected =
                f == "prtg" ? doc(xml)
                : f == "statistic"
                    ? doc({"Message.DB10.DBW0: Temp: DB10.DBW0: Temp (degC)", "Statistic.DB10.DBW0: Temp: " + v, ""})
                    : doc({"ConText.DB10.DBW0__Temp " + v + ", <DB10.DBW0: Temp (degC)>"});
            EXPECT_EQ(run.text(), expected);
        }
    }
}

}  // namespace
