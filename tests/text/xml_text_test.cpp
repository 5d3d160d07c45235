// Names and messages as PRTG's XML parser must read them.
#include "text/xml_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(XmlText, Table) {
    struct Case {
        const char* what;
        std::string bytes, expected;
    } cases[] = {
        {"ASCII", "EW4: Pressure;bar", "EW4: Pressure;bar"},
        {"markup", "a<b>&c", "a&lt;b&gt;&amp;c"},
        {"UTF-8 passes unchanged",
         "Temp \xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\xA5",
         "Temp \xC2\xB0"
         "C \xE2\x82\xAC \xF0\x9F\x94\xA5"},
        {"Windows-1252 degree sign",
         "Temp \xB0"
         "C",
         "Temp \xC2\xB0"
         "C"},
        {"Windows-1252 umlaut and euro", "K\xFChlung \x80", "K\xC3\xBChlung \xE2\x82\xAC"},
        {"Windows-1252 quotes", "\x93x\x94", "\xE2\x80\x9Cx\xE2\x80\x9D"},
        // The last byte of the 0x80-0x9F block is a letter, not a C1 control.
        {"Windows-1252 Y with diaeresis", "\x9F", "\xC5\xB8"},
        {"byte Windows-1252 leaves undefined", "a\x81z", "a\xEF\xBF\xBDz"},
        {"control characters",
         std::string("a\x01"
                     "b\x1B"
                     "c\x00"
                     "d",
                     7),
         "a\xEF\xBF\xBD"
         "b\xEF\xBF\xBD"
         "c\xEF\xBF\xBD"
         "d"},
        {"tab, line feed, carriage return stay", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"U+FFFE and U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"lead byte cut short", "ab\xC3", "ab\xC3\x83"},
        {"overlong slash read byte by byte", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
        {"encoded surrogate read byte by byte", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
        {"mixed: UTF-8 kept, the rest Windows-1252", "\xC2\xB0/\xB0", "\xC2\xB0/\xC2\xB0"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(text::xml_text(c.bytes), c.expected) << c.what;
}

}  // namespace
