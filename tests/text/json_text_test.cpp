// Names and messages as a strict JSON parser must read them.
#include "text/json_text.h"

#include <gtest/gtest.h>

#include <string>

#include "support/json_check.h"

namespace {

TEST(JsonText, Table) {
    struct Case {
        const char* what;
        std::string bytes, expected;
    } cases[] = {
        {"ASCII", "EW4: Pressure;bar", "\"EW4: Pressure;bar\""},
        {"quote and backslash", "a\"b\\c", "\"a\\\"b\\\\c\""},
        {"markup stays", "a<b>&c/d", "\"a<b>&c/d\""},
        {"control characters, NUL included", std::string("a\tb\nc\rd\be\ff\x01g\x1Fh\x00i\x7F", 18),
         "\"a\\tb\\nc\\rd\\be\\ff\\u0001g\\u001fh\\u0000i\x7F\""},
        {"UTF-8 passes unchanged",
         "Temp \xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\xA5",
         "\"Temp \xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\xA5\""},
        {"Windows-1252 umlaut, degree sign and euro", "K\xFChlung \xB0 \x80",
         "\"K\xC3\xBChlung \xC2\xB0 \xE2\x82\xAC\""},
        {"byte Windows-1252 leaves undefined", "a\x81z", "\"a\xEF\xBF\xBDz\""},
        {"lead byte cut short", "ab\xC3", "\"ab\xC3\x83\""},
        {"encoded surrogate read byte by byte", "\xED\xA0\x80", "\"\xC3\xAD\xC2\xA0\xE2\x82\xAC\""},
        {"empty", "", "\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string json = text::json_string(c.bytes);
        EXPECT_EQ(json, c.expected);
        EXPECT_EQ(json_problem(json), "");
    }
}

// The checker the format tests rely on finds what a strict parser rejects.
TEST(JsonCheck, FindsWhatAStrictParserRejects) {
    for (const char* good : {"{}", " [1,-0.5,2e3,true,false,null] ", "{\"a\":{\"b\":[\"\\u00e9\"]}}\n", "\"\xC3\xA9\""})
        EXPECT_EQ(json_problem(good), "") << good;
    const std::pair<std::string, const char*> bad[] = {
        {"{\"a\":1,\"a\":2}", "a name twice"},
        {"[1,]", "not a value"},
        {"[01]", "expected ']'"},
        {"[1.]", "expected a digit"},
        {"{\"a\":1}{}", "text after the value"},
        {"\"a\tb\"", "control character"},
        {"\"\xB0\"", "no UTF-8"},
        {"\"\xC0\xAF\"", "no UTF-8"},
        {"\"\\x\"", "bad escape"},
        {"", "not a value"},
        {"[1", "expected ']'"},
    };
    for (const auto& [text, problem] : bad)
        EXPECT_NE(json_problem(text).find(problem), std::string::npos) << text << ": " << json_problem(text);
}

}  // namespace
