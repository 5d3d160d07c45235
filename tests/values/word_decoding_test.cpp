// Bytes to typed values, and name texts to types, units and names.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "plan/channel_plan.h"
#include "profile/profile_lines.h"
#include "values/value_text.h"
#include "values/value_types.h"

namespace {

using namespace values;

std::vector<std::uint8_t> bytes_of(std::string_view hex_text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < hex_text.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(hex_text.substr(i, 2)), nullptr, 16)));
    return bytes;
}

struct WordType {
    values::ValueType type = ValueType::Int;
    bool overridden = false;
};

WordType word_type(std::string_view name_text, std::string_view parameter_line, bool data_block = false) {
    const auto override = selection::override_type(parameter_line);
    return override ? WordType{*override, true} : WordType{profile::named_type(name_text, data_block), false};
}

struct DecodedWord {
    std::int64_t value = 0;  // a Real's 32 bits, an LReal's 64, a ULInt's as signed
    std::string unit;
    std::string display_name;
    values::ValueType type = ValueType::Int;
    std::string value_text;
    bool finite = true;
};

// The input word whose first hex digit stands at hex_position (1-based) in
// hex_text, planned from its name text and the parameter line, then decoded.
DecodedWord decode_word(std::string_view name_text, std::string_view parameter_line, std::int64_t hex_position,
                        std::string_view hex_text) {
    selection::Selection selection = selection::interpret_parameter_line(std::string(parameter_line));
    selection.walked = {plc::Area::Input};
    selection.walks_overview = false;
    selection.start_address = 0;
    selection.word_count = 1;
    profile::Profile profile;
    profile.lines.push_back(profile::word_line(plc::Area::Input, 0, name_text));
    const plan::PlannedChannel channel = plan::plan_channels(selection, profile).areas.at(0).channels.at(0);
    const std::vector<std::uint8_t> bytes = bytes_of(hex_text);
    const values::Value value = decode_value(bytes, (hex_position - 1) / 2, channel.type);
    DecodedWord word;
    word.type = channel.type;
    word.unit = channel.unit;
    word.display_name = channel.name.substr(std::string_view("EW0: ").size());
    word.finite = values::is_finite(value);
    if (word.finite) word.value_text = values::value_text(value);
    if (const auto* i = std::get_if<std::int64_t>(&value)) word.value = *i;
    if (const auto* u = std::get_if<std::uint64_t>(&value)) word.value = static_cast<std::int64_t>(*u);
    if (const auto* f = std::get_if<float>(&value)) word.value = std::bit_cast<std::uint32_t>(*f);
    if (const auto* d = std::get_if<double>(&value)) word.value = std::bit_cast<std::int64_t>(*d);
    return word;
}

struct DecodeCase {
    const char* name_text;
    const char* parameter_line;
    std::int64_t hex_position;
    std::int32_t value;
    const char* unit;
    const char* display_name;
};

const DecodeCase decode_cases[] = {
    {"Pressure;bar;Bcd", "Plc1.txt Input,No=8", 1, 1234, "bar", "Pressure"},
    {"Counter;;Bcd", "Plc1.txt Input,No=8", 5, -1, "", "Counter"},
    {"Flow;l/min", "Plc1.txt Input,No=8", 9, -100, "l/min", "Flow"},
    {"Valve", "Plc1.txt Input,No=8", 13, 592, "Int", "Valve"},
    {"Valve", "Plc1.txt Input,No=8,Bcd", 13, 250, "Bcd", "Valve"},
    {"Flow;l/min", "Plc1.txt Input,No=8,Bcd", 1, 1234, "Bcd", "Flow"},
    {"Temp;Bcd;x", "Plc1.txt Input,No=8", 1, 4660, "Bcd", "Temp"},
    {"Flow;Int;Bcd", "Plc1.txt Input,No=8", 1, 1234, "Int", "Flow"},
    {"a;b;c;d", "Plc1.txt Input,No=8", 1, 4660, "b", "a"},
    {"", "Plc1.txt Input,No=8", 1, 4660, "Int", ""},
    // A type part followed by a blank still counts.
    {"Temp;Bcd x", "Plc1.txt Input,No=8", 1, 1234, "Bcd x", "Temp"},
    {"Temp;Bcd;Int", "Plc1.txt Input,No=8", 1, 4660, "Bcd", "Temp"},
    {"Temp;bcd", "Plc1.txt Input,No=8", 1, 4660, "bcd", "Temp"},
    {";Bcd", "Plc1.txt Input,No=8", 1, 1234, "Bcd", ""},
    {"Temp;", "Plc1.txt Input,No=8", 1, 4660, "", "Temp"},
    // Overrides: tested in the order ",Int " ",Bcd " ",Int," ",Bcd,".
    {"Pressure;bar;Bcd", "Plc1.txt Input,No=8,Int,Bcd", 1, 4660, "Int", "Pressure"},
    {"Flow", "Plc1.txt Input,No=8,Bcd,Int", 1, 1234, "Bcd", "Flow"},
    {"X;u;Bcd", "Plc1.txt Input,Int,No=8", 1, 4660, "Int", "X"},
    {"X;u", "Plc1.txt Input,Int,Bcd,No=8", 1, 1234, "Bcd", "X"},
    {"X;u", "Plc1.txt Input,Bcd,Int,No=8", 1, 1234, "Bcd", "X"},
    {"X;u", "Plc1.txt Input,No=8,Int x,Bcd", 1, 1234, "Bcd", "X"},
    {"X;u", "Plc1.txt Input,No=8,Bcd x,Int,y", 1, 4660, "Int", "X"},
    {"X;u;Bcd", "Plc1.txt Input,No=8 ,Int", 1, 4660, "Int", "X"},
    {"X;u;Bcd", "Plc1.txt Input,Integer", 1, 1234, "u", "X"},
    {"X;u", "Plc1.txt Input,bcd", 1, 4660, "u", "X"},
    {"X;u", "Plc1.txt Input,No=8 Profiler.Prf ,Bcd", 5, -1, "Bcd", "X"},
    // The bytes end early: a byte that is not there reads 0.
    {"Tail", "Plc1.txt Input,No=8", 15, 0x5000, "Int", "Tail"},
    {"Tail;;Bcd", "Plc1.txt Input,No=8", 15, 5000, "", "Tail"},
    {"Past", "Plc1.txt Input,No=8", 17, 0, "Int", "Past"},
    {"Past;;Bcd", "Plc1.txt Input,No=8", 17, 0, "", "Past"},
};

TEST(DecodeWord, Table) {
    const std::string hex_text = "1234007BFF9C0250";
    for (const auto& c : decode_cases) {
        SCOPED_TRACE(std::string(c.name_text) + " / " + c.parameter_line + " / " + std::to_string(c.hex_position));
        const DecodedWord word = decode_word(c.name_text, c.parameter_line, c.hex_position, hex_text);
        EXPECT_EQ(word.value, c.value);
        EXPECT_EQ(word.unit, c.unit);
        EXPECT_EQ(word.display_name, c.display_name);
    }
}

TEST(DecodeWord, WordValues) {
    struct Case {
        const char* hex_text;
        const char* name_text;
        std::int32_t value;
    } cases[] = {
        {"8000", "w", -32768},    {"7FFF", "w", 32767},    {"FFFF", "w", -1},      {"0000", "w", 0},
        {"9999", "w;;Bcd", 9999}, {"0250", "w;;Bcd", 250}, {"007B", "w;;Bcd", -1}, {"A000", "w;;Bcd", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex_text);
        EXPECT_EQ(decode_word(c.name_text, "Plc1.txt Input,No=1", 1, c.hex_text).value, c.value);
    }
}

TEST(DecodeWord, LongUnitIsCutTo99Characters) {
    const std::string name = "Level;" + std::string(120, 'u');
    const DecodedWord word = decode_word(name, "Plc1.txt Input,No=1", 1, "0001");
    EXPECT_EQ(word.unit, std::string(99, 'u'));
    EXPECT_EQ(word.display_name, "Level");
    EXPECT_EQ(word.value, 1);
}

struct TypedCase {
    const char* hex_text;
    const char* name_text;
    const char* parameter_line;
    values::ValueType type;
    std::int64_t value;
    const char* value_text;
    const char* unit;
};

void expect_decoded(const TypedCase& c) {
    SCOPED_TRACE(std::string(c.hex_text) + " / " + c.name_text + " / " + c.parameter_line);
    const DecodedWord word = decode_word(c.name_text, c.parameter_line, 1, c.hex_text);
    EXPECT_EQ(word.type, c.type);
    EXPECT_EQ(word.value, c.value);
    EXPECT_EQ(word.value_text, c.value_text);
    EXPECT_EQ(word.unit, c.unit);
    EXPECT_TRUE(word.finite);
}

TEST(DecodeWord, ValueTypesFromKnownBytes) {
    const TypedCase cases[] = {
        {"41AC0000", "Temp;degC;Real", "Plc1.txt DBase=10,No=2", values::ValueType::Real, 0x41AC0000, "21.5", "degC"},
        {"41A80000", "Temp;;Real", "Plc1.txt DBase=10,No=2", values::ValueType::Real, 0x41A80000, "21.0", ""},
        {"3DCCCCCD", "Gain;Real", "Plc1.txt Input,No=2", values::ValueType::Real, 0x3DCCCCCD, "0.1", "Real"},
        {"C2F6E979", "T", "Plc1.txt Input,No=2,Real", values::ValueType::Real, 0xC2F6E979, "-123.456", "Real"},
        {"80000000", "T;;Real", "Plc1.txt Input,No=2", values::ValueType::Real, 0x80000000, "-0.0", ""},
        {"7F7FFFFF", "T;;Real", "Plc1.txt Input,No=2", values::ValueType::Real, 0x7F7FFFFF,
         "340282346638528859811704183484516925440.0", ""},
        {"00000001", "T;;Real", "Plc1.txt Input,No=2", values::ValueType::Real, 1,
         "0.000000000000000000000000000000000000000000001", ""},
        {"FFFFFFFE", "Total;l;DInt", "Plc1.txt Input,No=2", values::ValueType::DInt, -2, "-2", "l"},
        {"80000000", "Total;DInt", "Plc1.txt Input,No=2", values::ValueType::DInt, -2147483648LL, "-2147483648",
         "DInt"},
        {"FFFFFFFE", "Total;l;DWord", "Plc1.txt Input,No=2", values::ValueType::DWord, 4294967294LL, "4294967294", "l"},
        {"0001E240", "Total", "Plc1.txt Input,No=2,DWord", values::ValueType::DWord, 123456, "123456", "DWord"},
        {"FFFE", "Speed;rpm;Word", "Plc1.txt Input,No=1", values::ValueType::Word, 65534, "65534", "rpm"},
        {"8000", "Speed", "Plc1.txt Input,No=1,Word", values::ValueType::Word, 32768, "32768", "Word"},
        // An Int keeps its unsigned text: the document gives it its sign.
        {"FFFE", "Level", "Plc1.txt Input,No=1", values::ValueType::Int, -2, "-2", "Int"},
        {"0250", "Level;;Bcd", "Plc1.txt Input,No=1", values::ValueType::Bcd, 250, "250", ""},
        // The hex text ends early: the missing digits read 0.
        {"41AC", "Temp;;Real", "Plc1.txt Input,No=1", values::ValueType::Real, 0x41AC0000, "21.5", ""},
    };
    for (const auto& c : cases) expect_decoded(c);
}

// The exact value of the double nearest to 1e300, as a fixed decimal.
const std::string lreal_1e300 =
    "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864043704443"
    "832883878176942523235360430575644792184786706982848387200926575803737830233794788090059368953234970799945081"
    "119038967640880074652742780142494579258788820056842838115669472196386865459400540160.0";

TEST(DecodeWord, SixtyFourBitValuesFromKnownBytes) {
    const std::string smallest = "0." + std::string(323, '0') + "5";
    const TypedCase cases[] = {
        {"FFFFFFFFFFFFFFFE", "Balance;Wh;LInt", "Plc1.txt Input,No=4", values::ValueType::LInt, -2, "-2", "Wh"},
        {"8000000000000000", "Balance;LInt", "Plc1.txt Input,No=4", values::ValueType::LInt, INT64_MIN,
         "-9223372036854775808", "LInt"},
        {"7FFFFFFFFFFFFFFF", "Balance", "Plc1.txt Input,No=4,LInt", values::ValueType::LInt, INT64_MAX,
         "9223372036854775807", "LInt"},
        {"8000000000000001", "Pulses;pcs;ULInt", "Plc1.txt Input,No=4", values::ValueType::ULInt,
         static_cast<std::int64_t>(0x8000000000000001u), "9223372036854775809", "pcs"},
        {"FFFFFFFFFFFFFFFF", "Pulses", "Plc1.txt Input,No=4,ULInt", values::ValueType::ULInt, -1,
         "18446744073709551615", "ULInt"},
        {"4132D68740000000", "Energy;kWh;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, 0x4132D68740000000,
         "1234567.25", "kWh"},
        {"3FB999999999999A", "Gain;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, 0x3FB999999999999A, "0.1",
         "LReal"},
        {"C05EDD2F1A9FBE77", "T", "Plc1.txt Input,No=4,LReal", values::ValueType::LReal,
         static_cast<std::int64_t>(0xC05EDD2F1A9FBE77u), "-123.456", "LReal"},
        {"3FF0000000000000", "One;;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, 0x3FF0000000000000, "1.0",
         ""},
        {"8000000000000000", "Zero;;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, INT64_MIN, "-0.0", ""},
        {"7E37E43C8800759C", "Big;;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, 0x7E37E43C8800759C,
         lreal_1e300.c_str(), ""},
        {"0000000000000001", "Tiny;;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, 1, smallest.c_str(), ""},
        // The hex text ends early: the missing digits read 0.
        {"3FF8", "Half;;LReal", "Plc1.txt Input,No=1", values::ValueType::LReal, 0x3FF8000000000000, "1.5", ""},
        {"FFFFFFFF", "Count;;LInt", "Plc1.txt Input,No=1", values::ValueType::LInt,
         static_cast<std::int64_t>(0xFFFFFFFF00000000u), "-4294967296", ""},
    };
    for (const auto& c : cases) expect_decoded(c);
}

TEST(DecodeWord, FloatingPointValueThatIsNoFiniteNumberHasNoValueText) {
    struct Case {
        const char* hex_text;
        const char* name_text;
    } cases[] = {
        {"7FC00000", "Temp;degC;Real"},          {"FFC00001", "Temp;degC;Real"},
        {"7F800000", "Temp;degC;Real"},          {"FF800000", "Temp;degC;Real"},
        {"7F800001", "Temp;degC;Real"},          {"7FF8000000000000", "Temp;degC;LReal"},
        {"FFF8000000000001", "Temp;degC;LReal"}, {"7FF0000000000000", "Temp;degC;LReal"},
        {"FFF0000000000000", "Temp;degC;LReal"}, {"7FF0000000000001", "Temp;degC;LReal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hex_text);
        const DecodedWord word = decode_word(c.name_text, "Plc1.txt DBase=10,No=4", 1, c.hex_text);
        EXPECT_FALSE(word.finite);
        EXPECT_EQ(word.value_text, "");
        EXPECT_EQ(word.display_name, "Temp");
    }
}

TEST(DecodeWord, TypePrecedence) {
    struct Case {
        const char* name_text;
        const char* parameter_line;
        values::ValueType type;
        bool overridden;
    } cases[] = {
        // Type parts: the later row of the table wins, wherever it stands.
        {"X;DInt x;Real", "Plc1.txt Input,No=4", values::ValueType::Real, false},
        {"X;Real x;DInt", "Plc1.txt Input,No=4", values::ValueType::Real, false},
        {"X;Word x;Bcd", "Plc1.txt Input,No=4", values::ValueType::Word, false},
        {"X;Bcd x;Int", "Plc1.txt Input,No=4", values::ValueType::Bcd, false},
        // Only one followed by a blank or the end counts.
        {"X;Real;DInt", "Plc1.txt Input,No=4", values::ValueType::DInt, false},
        {"X;DWord", "Plc1.txt Input,No=4", values::ValueType::DWord, false},
        {"X;Real x", "Plc1.txt Input,No=4", values::ValueType::Real, false},
        {"X;Realistic", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        {"X;real", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        {"X;Real;", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        // The 64-bit types come last in the table: each beats every shorter one.
        {"X;LInt x;Real", "Plc1.txt Input,No=4", values::ValueType::LInt, false},
        {"X;Real x;LReal", "Plc1.txt Input,No=4", values::ValueType::LReal, false},
        {"X;LReal x;ULInt", "Plc1.txt Input,No=4", values::ValueType::LReal, false},
        {"X;ULInt x;LInt;y", "Plc1.txt Input,No=4", values::ValueType::ULInt, false},
        {"X;DWord x;LReal;", "Plc1.txt Input,No=4", values::ValueType::DWord, false},
        {"X;LReals", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        {"X;lreal", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        {"X;Lint", "Plc1.txt Input,No=4", values::ValueType::Int, false},
        // Overrides win over type parts; among them a comma after the type
        // wins over a blank, then the later row.
        {"X;Real", "Plc1.txt Input,No=4,Int", values::ValueType::Int, true},
        {"X;Bcd", "Plc1.txt Input,No=4,Word", values::ValueType::Word, true},
        {"X", "Plc1.txt Input,Real,DInt,No=4", values::ValueType::Real, true},
        {"X", "Plc1.txt Input,Int,No=4,Real", values::ValueType::Int, true},
        {"X", "Plc1.txt Input,No=4,DInt Profiler.Prf ,Word", values::ValueType::DInt, true},
        {"X", "Plc1.txt Input,No=4,DWord", values::ValueType::DWord, true},
        {"X", "Plc1.txt Input,No=4,Reals", values::ValueType::Int, false},
        {"X;Word", "Plc1.txt Input,No=4,real", values::ValueType::Word, false},
        {"X;LReal", "Plc1.txt Input,No=4,Real", values::ValueType::Real, true},
        {"X", "Plc1.txt Input,LInt,No=4,LReal", values::ValueType::LInt, true},
        {"X", "Plc1.txt Input,Real,No=4,LInt", values::ValueType::Real, true},
        {"X", "Plc1.txt Input,No=4,ULInt Profiler.Prf ,DWord", values::ValueType::ULInt, true},
        {"X", "Plc1.txt Input,No=4,LInt Profiler.Prf ,ULInt", values::ValueType::ULInt, true},
        {"X;Real", "Plc1.txt Input,No=4,LReal5", values::ValueType::Real, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name_text) + " / " + c.parameter_line);
        const WordType type = word_type(c.name_text, c.parameter_line);
        EXPECT_EQ(type.type, c.type);
        EXPECT_EQ(type.overridden, c.overridden);
    }
}

TEST(DecodeWord, DataBlockLineTakesOnlyANewTypeThatEndsItsNameText) {
    struct Case {
        const char* name_text;
        values::ValueType type;
    } cases[] = {
        {"Temp;degC;Real", values::ValueType::Real},
        {"Temp;Real", values::ValueType::Real},
        {"Temp;Real  ", values::ValueType::Real},
        {"Count;DInt", values::ValueType::DInt},
        {"Total;;DWord", values::ValueType::DWord},
        {"Speed;Word", values::ValueType::Word},
        {"Temp;Real;degC", values::ValueType::Int},
        {"Temp;Bcd", values::ValueType::Int},
        {"Temp;Int", values::ValueType::Int},
        {"Temp; Real", values::ValueType::Int},
        {"Real", values::ValueType::Int},
        {"Temp;Real x", values::ValueType::Int},
        {"Energy;kWh;LReal", values::ValueType::LReal},
        {"Count;LInt", values::ValueType::LInt},
        {"Total;ULInt ", values::ValueType::ULInt},
        {"Energy;LReal;kWh", values::ValueType::Int},
        {"Energy;Real;LReal", values::ValueType::LReal},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_text);
        EXPECT_EQ(word_type(c.name_text, "Plc1.txt DBase=10,No=4", true).type, c.type);
    }
    EXPECT_EQ(word_type("Temp;Real", "Plc1.txt DBase=10,No=4,Int", true).type, values::ValueType::Int);
    EXPECT_EQ(word_type("Temp;Bcd", "Plc1.txt DBase=10,No=4,DInt", true).type, values::ValueType::DInt);
}

TEST(RealText, ShortestRoundTripWithADot) {
    struct Case {
        float value;
        const char* text;
    } cases[] = {
        {21.5f, "21.5"},
        {21.0f, "21.0"},
        {0.5f, "0.5"},
        {100.0f, "100.0"},
        {-0.0f, "-0.0"},
        {3.14159274f, "3.1415927"},
        {1e10f, "10000000000.0"},
        {16777216.0f, "16777216.0"},
        {-123.456f, "-123.456"},
        {1.17549435e-38f, "0.000000000000000000000000000000000000011754944"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(values::value_text(values::Value{c.value}), c.text);
    }
}

TEST(RealText, DoubleShortestRoundTripWithADot) {
    struct Case {
        double value;
        std::string text;
    } cases[] = {
        {0.1, "0.1"},
        {21.0, "21.0"},
        {-0.0, "-0.0"},
        {1234567.25, "1234567.25"},
        {0.1 + 0.2, "0.30000000000000004"},
        {9007199254740993.0, "9007199254740992.0"},
        {1e300, lreal_1e300},
        {-1.7976931348623157e308,
         "-179769313486231570814527423731704356798070567525844996598917476803157260780028538760589558"
         "632766878171540458953514382464234321326889464182768467546703537516986049910576551282076245"
         "490090389328944075868508455133942304583236903222948165808559332123348274797826204144723168"
         "738177180919299881250404026184124858368.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        EXPECT_EQ(values::value_text(values::Value{c.value}), c.text);
    }
}

// A limit's number: a whole number below 10^15 as its integer's digits (the
// quick way), a fraction or a larger number as the library writes it (a large
// whole number with all its digits); the same written into a buffer of its own.
TEST(LimitText, WholeNumbersAndFractionsWithoutAnExponent) {
    struct Case {
        double value;
        std::string text;
    } cases[] = {
        {80, "80"},
        {-5, "-5"},
        {0, "0"},
        {-0.0, "-0"},
        {0.5, "0.5"},
        {-0.25, "-0.25"},
        {999999999999999, "999999999999999"},
        {1e15, "1000000000000000"},
        {9007199254740994.0, "9007199254740994"},
        {1e22, "10000000000000000000000"},
        {123456.7, "123456.7"},
        {1e23, "99999999999999991611392"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 30));
        EXPECT_EQ(values::limit_text(c.value), c.text);
        values::ValueChars chars;
        std::string out = "<";
        out += values::limit_text(c.value, chars);
        EXPECT_EQ(out, "<" + c.text);
    }
}

}  // namespace
