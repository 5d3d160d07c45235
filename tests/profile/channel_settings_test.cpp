// The settings of a word line's name text: which parts are settings, their
// numbers, the faults that name a part, and each setting shown back as read.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "profile/channel_settings.h"
#include "profile/profile_lines.h"
#include "support/setting_text.h"
#include "values/value_types.h"

namespace {

using profile::SettingFault;
using profile::SettingKey;

// A number as a setting reads it, with the text it kept: a limit's.
struct ReadNumber {
    double value;
    std::string text;
};
std::optional<ReadNumber> setting_number(const std::string& text) {
    profile::ChannelSettings read;
    std::string part = "warn>";
    part += text;
    if (profile::read_setting(part, read).fault || !read.warn_above) return std::nullopt;
    return ReadNumber{read.warn_above->value, std::string(read.warn_above->text)};
}

// Every setting the text gives, in the table's order, as a line writes it.
std::vector<std::string> settings_of(const profile::ChannelSettings& settings) {
    std::vector<std::string> texts;
    for (const profile::SettingKeyRow& row : profile::setting_keys) {
        const std::string text = test_support::setting_text(settings, row.key);
        if (!text.empty()) texts.push_back(text);
    }
    return texts;
}

TEST(ChannelSettings, PartsAfterNameAndUnitThatHoldAnOperator) {
    struct Case {
        std::string name_text;
        std::vector<std::string> settings;
    } cases[] = {
        {"Boiler temperature;degC;Int;scale=0,27648,0,150;decimals=1;warn>80;error>95;error<5",
         {"scale=0,27648,0,150", "decimals=1", "warn>80", "error>95", "error<5"}},
        {"Supply temperature;degC;Real;warn>70", {"warn>70"}},
        {"Pump state;;Word;lookup=pump.states", {"lookup=pump.states"}},
        // Any order, no type part needed; signs and fractions kept as written.
        {"Level;%;error<-5.5;warn<+0.25", {"warn<+0.25", "error<-5.5"}},
        {"Flow;l/min;decimals=0;Real;warn>1", {"decimals=0", "warn>1"}},
        // The first part after the name is the unit, whatever it holds.
        {"Level;warn>80", {}},
        {"warn>80;;warn<1", {"warn<1"}},
        // Parts without "=", "<" or ">" are none: today's lines read no setting.
        {"Temp;Bcd;x", {}},
        {"a;b;c;d", {}},
        {"Temp;degC;Real x", {}},
        {"", {}},
        {"Temp", {}},
        // A later part with the same key and operator wins.
        {"X;u;warn>1;warn>2;warn<0", {"warn>2", "warn<0"}},
        // Blanks that end the text are not part of the last part.
        {"X;u;Real;warn>70  ", {"warn>70"}},
        // The settings of a text longer than a name's 99 characters.
        {std::string(120, 'n') + ";u;Int;error>9", {"error>9"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_text);
        const profile::SettingsRead read = profile::read_settings(c.name_text);
        EXPECT_FALSE(read.error.has_value());
        EXPECT_EQ(settings_of(read.settings), c.settings);
    }
}

// The type is read from the text only as far as the first of the settings
// that end it: a type part stands before them, and each setting after the
// first changes nothing of it.
TEST(ChannelSettings, TypedTextEndsWithTheFirstClosingSetting) {
    struct Case {
        const char* name_text;
        const char* typed_text;
    } cases[] = {
        {"Boiler;degC;Int;scale=0,27648,0,150;decimals=1;warn>80", "Boiler;degC;Int;scale=0,27648,0,150"},
        {"Supply;degC;Real;warn>70", "Supply;degC;Real;warn>70"},
        {"Supply;degC;Real ;warn>70;error>90  ", "Supply;degC;Real ;warn>70"},
        {"Flow;l/min;decimals=0;Real;warn>1;warn<0", "Flow;l/min;decimals=0;Real;warn>1"},
        {"Level;warn>80;error>90", "Level;warn>80;error>90"},
        {"Temp;degC;Real x", "Temp;degC;Real x"},
        {"Temp;degC;LReal;lookup=a;Real", "Temp;degC;LReal;lookup=a;Real"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_text);
        const profile::SettingsRead read = profile::read_settings(c.name_text);
        ASSERT_FALSE(read.error.has_value());
        EXPECT_EQ(read.typed_text, c.typed_text);
        for (const bool data_block : {false, true})
            EXPECT_EQ(profile::named_type(read.typed_text, data_block), profile::named_type(c.name_text, data_block));
    }
}

TEST(ChannelSettings, NumbersAndTheirValues) {
    const profile::SettingsRead read =
        profile::read_settings("AI;degC;Int;scale=5530,27648,-0.5,+150.25;error<-0;warn>00.125;decimals=6");
    ASSERT_FALSE(read.error.has_value());
    ASSERT_TRUE(read.settings.scale.has_value());
    EXPECT_EQ(read.settings.scale->raw_low.value, 5530.0);
    EXPECT_EQ(read.settings.scale->raw_high.value, 27648.0);
    EXPECT_EQ(read.settings.scale->low.value, -0.5);
    EXPECT_EQ(read.settings.scale->high.value, 150.25);
    ASSERT_TRUE(read.settings.error_below.has_value());
    EXPECT_EQ(read.settings.error_below->value, 0.0);
    EXPECT_TRUE(std::signbit(read.settings.error_below->value));
    ASSERT_TRUE(read.settings.warn_above.has_value());
    EXPECT_EQ(read.settings.warn_above->value, 0.125);
    ASSERT_TRUE(read.settings.decimals.has_value());
    EXPECT_EQ(read.settings.decimals->value, 6.0);
    EXPECT_FALSE(read.settings.warn_below || read.settings.error_above || read.settings.lookup);

    for (const char* text : {"0", "-1", "+1", "12.5", "-0.000001", "123456789012345678901234567890"}) {
        SCOPED_TRACE(text);
        const auto number = setting_number(text);
        ASSERT_TRUE(number.has_value());
        EXPECT_EQ(number->value, std::stod(text));
        EXPECT_EQ(number->text, text);
    }
    for (const char* text : {"", "+", "-", ".5", "5.", "1e3", "1E3", "1,5", " 1", "1 ", "0x10", "--1", "1.2.3", "inf",
                             "nan", "\xd9\xa1"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(setting_number(text).has_value());
    }
    // Beyond a double's range.
    std::string beyond(401, '0');
    beyond[0] = '1';
    EXPECT_FALSE(setting_number(beyond).has_value());
}

TEST(ChannelSettings, BadPartIsNamedWithItsFault) {
    struct Case {
        const char* name_text;
        const char* part;
        SettingFault fault;
    } cases[] = {
        {"X;u;warn>abc", "warn>abc", SettingFault::NumberDoesNotParse},
        {"X;u;warn>", "warn>", SettingFault::NumberDoesNotParse},
        {"X;u;warn>1e3", "warn>1e3", SettingFault::NumberDoesNotParse},
        {"X;u;error<1,5", "error<1,5", SettingFault::NumberDoesNotParse},
        {"X;u;warn> 80", "warn> 80", SettingFault::NumberDoesNotParse},
        {"X;u;warn>80 ;Real", "warn>80 ", SettingFault::NumberDoesNotParse},
        {"X;u;scale=0,100,0", "scale=0,100,0", SettingFault::NumberDoesNotParse},
        {"X;u;scale=0,100,0,150,1", "scale=0,100,0,150,1", SettingFault::NumberDoesNotParse},
        {"X;u;scale=0,100,,150", "scale=0,100,,150", SettingFault::NumberDoesNotParse},
        {"X;u;scale=", "scale=", SettingFault::NumberDoesNotParse},
        {"X;u;scale=5,5,0,150", "scale=5,5,0,150", SettingFault::ScaleRangeEmpty},
        {"X;u;scale=1,1.0,0,150", "scale=1,1.0,0,150", SettingFault::ScaleRangeEmpty},
        {"X;u;scale=-0,0,0,150", "scale=-0,0,0,150", SettingFault::ScaleRangeEmpty},
        {"X;u;decimals=7", "decimals=7", SettingFault::DecimalsOutsideRange},
        {"X;u;decimals=-1", "decimals=-1", SettingFault::DecimalsOutsideRange},
        {"X;u;decimals=1.5", "decimals=1.5", SettingFault::DecimalsOutsideRange},
        {"X;u;decimals=two", "decimals=two", SettingFault::NumberDoesNotParse},
        {"X;u;limit>5", "limit>5", SettingFault::UnknownKey},
        {"X;u;Warn>5", "Warn>5", SettingFault::UnknownKey},
        {"X;u;warn=5", "warn=5", SettingFault::UnknownKey},
        {"X;u;Real;a=b", "a=b", SettingFault::UnknownKey},
        {"X;u;x<y", "x<y", SettingFault::UnknownKey},
        {"X;u;lookup=", "lookup=", SettingFault::LookupWithoutName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name_text);
        const profile::SettingsRead read = profile::read_settings(c.name_text);
        ASSERT_TRUE(read.error.has_value());
        EXPECT_EQ(read.error->part, c.part);
        EXPECT_EQ(read.error->fault, c.fault);
    }
    // The first bad part ends the reading: the settings before it stay.
    const profile::SettingsRead read = profile::read_settings("X;u;warn>1;error>x;warn<2");
    ASSERT_TRUE(read.error.has_value());
    EXPECT_EQ(read.error->part, "error>x");
    EXPECT_EQ(settings_of(read.settings), std::vector<std::string>{"warn>1"});
}

TEST(ChannelSettings, SettingShowsBackAsItWasRead) {
    for (const char* part :
         {"scale=0,27648,0,150", "scale=-5530,+27648.0,4,20.50", "decimals=0", "decimals=06", "warn>-0", "warn<12.5",
          "error>+1.250", "error<0", "lookup=prtg.standardlookups.yesno", "lookup=a=b<c>"}) {
        SCOPED_TRACE(part);
        profile::ChannelSettings settings;
        const profile::PartRead read = profile::read_setting(part, settings);
        ASSERT_FALSE(read.fault.has_value());
        ASSERT_TRUE(read.key.has_value());
        EXPECT_EQ(test_support::setting_text(settings, *read.key), part);
    }
    profile::ChannelSettings settings;
    EXPECT_FALSE(profile::read_setting("degC", settings).key.has_value());
    EXPECT_FALSE(profile::read_setting("Real", settings).fault.has_value());
    EXPECT_TRUE(settings_of(settings).empty());
}

}  // namespace
