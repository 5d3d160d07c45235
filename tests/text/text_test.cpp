// The byte-string primitives and the line splitter that the profile, the
// parameter line and the decoding build on.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/failure.h"
#include "text/lines.h"
#include "text/text.h"

namespace {

struct ParseCase {
    const char* text;
    bool ok;
    std::int32_t value;
};

const ParseCase parse_cases[] = {
    {"0", true, 0},
    {"123", true, 123},
    {"007", true, 7},
    {"   42", true, 42},
    {"+7", true, 7},
    {"-7", true, -7},
    {"  -15", true, -15},
    {"$1F", true, 31},
    {"$1f", true, 31},
    {"x1f", true, 31},
    {"X10", true, 16},
    {"0x10", true, 16},
    {"0XaB", true, 171},
    {"-$10", true, -16},
    {"+x10", true, 16},
    {"$12345678", true, 0x12345678},
    {"$7FFFFFFF", true, INT32_MAX},
    {"$FFFFFFFF", true, -1},
    {"$80000000", true, INT32_MIN},
    // Leading zeros are not significant digits.
    {"$00000000FF", true, 255},
    {"$000000001", true, 1},
    {"$123456789", false, 0},
    {"$100000000", false, 0},
    {"2147483647", true, INT32_MAX},
    {"-2147483648", true, INT32_MIN},
    {"2147483648", false, 0},
    {"-2147483649", false, 0},
    {"99999999999999999999", false, 0},
    {"", false, 0},
    {"   ", false, 0},
    {"5 ", false, 0},
    {"\t5", false, 0},
    {"1 2", false, 0},
    {"12a", false, 0},
    {"1.5", false, 0},
    {"- 5", false, 0},
    {"+-5", false, 0},
    {"+", false, 0},
    {"-", false, 0},
    {"$", false, 0},
    {"x", false, 0},
    {"0x", false, 0},
    {"$G", false, 0},
    {"$-5", false, 0},
    {"eight", false, 0},
};

TEST(IntegerParse, AcceptsAndRejects) {
    for (const auto& c : parse_cases) {
        SCOPED_TRACE(std::string("text '") + c.text + "'");
        std::int32_t value = 12345;
        EXPECT_EQ(text::try_parse_integer(c.text, value), c.ok);
        if (c.ok) {
            EXPECT_EQ(value, c.value);
            EXPECT_EQ(text::parse_integer(c.text, "test"), c.value);
        } else {
            EXPECT_THROW(text::parse_integer(c.text, "test"), ParseFailure);
        }
    }
}

TEST(IntegerParse, FailureCarriesTheText) {
    try {
        text::parse_integer("4 ", "profile line 3, SPS-Rack...:");
        FAIL() << "no failure";
    } catch (const ParseFailure& failure) {
        EXPECT_EQ(failure.text(), "4 ");
        EXPECT_EQ(failure.where(), "profile line 3, SPS-Rack...:");
    }
}

TEST(Copy, Table) {
    const std::string long_text(150, 'a');
    struct Case {
        std::string s;
        std::int64_t p, n;
        std::string expected;
    } cases[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 1, 6, "abcdef"},
        {"abc", 0, 2, "ab"},     {"abc", -5, 2, "ab"},
        {"abc", 3, 10, "c"},     {"abc", 4, 1, ""},
        {"abc", 2, 0, ""},       {"abc", 2, -1, ""},
        {"", 1, 5, ""},          {long_text + "b", 1, 99, std::string(99, 'a')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s + " p=" + std::to_string(c.p) + " n=" + std::to_string(c.n));
        EXPECT_EQ(text::copy_at_position(c.s, c.p, c.n), c.expected);
    }
}

TEST(Copy, TailStopsAt99Characters) {
    const std::string s = "12" + std::string(98, 'x') + "yz";
    EXPECT_EQ(text::tail_up_to_99(s, 3), std::string(98, 'x') + "y");
    EXPECT_EQ(text::tail_up_to_99("short", 2), "hort");
    EXPECT_EQ(text::tail_up_to_99("short", 6), "");
}

TEST(PositionOf, Table) {
    struct Case {
        const char* x;
        const char* s;
        int expected;
    } cases[] = {
        {"b", "abcb", 2},   {"bc", "abcbc", 2}, {"a", "abc", 1},       {"c", "abc", 3},
        {"x", "abc", 0},    {"", "abc", 0},     {"a", "", 0},          {"", "", 0},
        {"abcd", "abc", 0}, {"A", "abc", 0},    {",No=", "a,No=4", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.x) + " in " + c.s);
        EXPECT_EQ(text::position_of(c.x, c.s), c.expected);
    }
}

TEST(Trimmed, RemovesCodes32AndBelowAtBothEnds) {
    struct Case {
        std::string s, expected;
    } cases[] = {
        {"  a b  ", "a b"},
        {"\t\r\n x\x01", "x"},
        {"", ""},
        {"   ", ""},
        {std::string("\0a\0", 3), "a"},
        // Bytes above 127 and DEL are ordinary characters.
        {"\xA0x\xA0", "\xA0x\xA0"},
        {"\x7f", "\x7f"},
    };
    for (const auto& c : cases) EXPECT_EQ(text::trimmed(c.s), c.expected) << "'" << c.s << "'";
}

TEST(DecimalAndHex, Table) {
    EXPECT_EQ(text::decimal_text(0), "0");
    EXPECT_EQ(text::decimal_text(1234), "1234");
    EXPECT_EQ(text::decimal_text(-32768), "-32768");
    EXPECT_EQ(text::hex_pair(0x00), "00");
    EXPECT_EQ(text::hex_pair(0x0F), "0F");
    EXPECT_EQ(text::hex_pair(0xAB), "AB");
    EXPECT_EQ(text::hex_pair(0xFF), "FF");
}

// The fields of a trace line's time and of the controller clock: a value no
// clock shows reads 00.
TEST(TwoDigits, Table) {
    const std::pair<int, const char*> cases[] = {{0, "00"}, {7, "07"}, {59, "59"}, {99, "99"}, {100, "00"}, {-1, "00"}};
    for (const auto& [value, digits] : cases) {
        std::string out = "<";
        text::append_two_digits(out, value);
        EXPECT_EQ(out, std::string("<") + digits) << value;
    }
}

// The short reading (a division of two exact numbers) and the long one
// (the library's) meet at 15 significant digits and at 19 digits: on both
// sides, and for signs and zeros, the text reads as its nearest double.
TEST(DecimalValue, NearestDoubleOnBothSidesOfTheShortReading) {
    const auto reads_as_nearest = [](const std::string& text) {
        SCOPED_TRACE(text);
        const bool negative = text[0] == '-';
        const std::string body = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
        double nearest = 0;
        std::from_chars(body.data(), body.data() + body.size(), nearest, std::chars_format::fixed);
        if (negative) nearest = -nearest;
        const std::optional<double> value = text::decimal_value(text);
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*value), std::bit_cast<std::uint64_t>(nearest));
    };
    for (const char* text : {"0",
                             "-0",
                             "+0.0",
                             "27648",
                             "-5530",
                             "0.1",
                             "0.3",
                             "2.675",
                             "150.25",
                             "999999999999999",
                             "123456789012345",
                             "0.123456789012345",
                             "1234567890123456",
                             "9007199254740993",
                             "0.30000000000000004",
                             "0000000000000000001",
                             "00000000000000000001",
                             "0.000000000000000000001",
                             "0.0000000000000000000000001",
                             "1234567890.123456789"})
        reads_as_nearest(text);
    // The largest double's digits, near the top of the range.
    reads_as_nearest("1797693134862315708145274237317043567981" + std::string(269, '0'));
    // Beyond a double's range, and a form it does not take, read nothing.
    EXPECT_FALSE(text::decimal_value("1" + std::string(400, '0')).has_value());
    EXPECT_FALSE(text::decimal_value("12345678901234567890.").has_value());
}

std::vector<std::string> lines_of(std::string_view bytes) {
    std::vector<std::string> lines;
    text::for_each_line(bytes, [&](const std::string& line) { lines.push_back(line); });
    return lines;
}

TEST(Lines, Table) {
    using L = std::vector<std::string>;
    struct Case {
        std::string bytes;
        L expected;
    } cases[] = {
        {"", {}},
        {"a\nb\n", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\n", {"ab"}},
        {"a\r", {"a"}},
        {"a\n\nb", {"a", "", "b"}},
        {"\n", {""}},
        {"\r\n\r\n", {"", ""}},
        {"a\n\x1a"
         "b\nc\n",
         {"a"}},
        {"\x1a"
         "a\n",
         {}},
        {"ab\x1a"
         "cd\nef",
         {"ab", "ef"}},
        {"ab\x1a"
         "cd\r\nef\n",
         {"ab", "ef"}},
        {"ab\x1a"
         "cd",
         {"ab"}},
        {"ab\x1a\x1a\ncd", {"ab", "cd"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(lines_of(c.bytes), c.expected);
    }
}

TEST(Lines, LongLineIsNotCut) {
    const std::string line(100000, 'q');
    EXPECT_EQ(lines_of(line + "\r\n"), std::vector<std::string>{line});
}

}  // namespace
