// The selection "Lines": which parameter lines make it, what the profile
// gives it, and the plan of its read: the items that neighbouring lines
// share, and one channel per line in the order of the profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plan/channel_plan.h"
#include "profile/profile.h"
#include "selection/parameter_line.h"
#include "selection/selection_words.h"
#include "text/failure.h"
#include "values/value_types.h"

namespace {

using Texts = std::vector<std::string>;

const std::string head = "IP-Addr....: 192.0.2.10\r\nSPS-Rack...: 0\r\nSPS-Slot...: 2\r\nDescription: Boiler house\r\n";

std::string profile_of(const Texts& lines) {
    std::string text = head;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// Holds all three stages of one run, so a test can check the interpreted selection, the read
// profile and the plan from a single call.
struct Planned {
    selection::Selection selection;
    profile::Profile profile;
    plan::ChannelPlan plan;
};

// The order is fixed: the profile is read with the selection (a Tag= picks lines while reading),
// and the plan needs both.
Planned planned(const std::string& parameter_line, const Texts& lines) {
    // The profile and plan start empty and are filled in the next two steps; the selection must
    // exist first because read_profile_text takes it.
    Planned p{selection::interpret_parameter_line(parameter_line), {}, {}};
    p.profile = profile::read_profile_text(profile_of(lines), p.selection);
    p.plan = plan::plan_channels(p.selection, p.profile);
    return p;
}

// "Input 0..11", "DB10 4..5": as the trace names an item.
Texts items_of(const plan::ChannelPlan& plan) {
    // Indexed by the integer value of plc::Area, so this relies on Input, Output, Merker and
    // DataBlock being 0 to 3 in that order.
    static const char* const areas[] = {"Input", "Output", "Merker", "DB"};
    Texts items;
    for (const plc::ReadItem& item : plan.items) {
        std::string text = areas[static_cast<int>(item.area)];
        // Only a data-block item carries a number worth showing, giving "DB10" where the other
        // areas give just their name.
        if (item.area == plc::Area::DataBlock) text += std::to_string(item.block);
        text.append(" ").append(std::to_string(item.start)).append("..");
        // The end is inclusive: an item starting at 10 with 2 bytes shows "10..11", and one of 1
        // byte shows "3..3".
        text.append(std::to_string(item.start + item.bytes - 1));
        items.push_back(text);
    }
    return items;
}

// "EW4: Setpoint (Int) item 0 +4": the channel, its unit, its type or bit,
// and where its bytes lie in its item's.
Texts channels_of(const plan::ChannelPlan& plan) {
    Texts channels;
    for (const plan::PlannedChannel& c : plan.line_channels) {
        std::string text = c.name + " (" + c.unit + ") ";
        // A bit channel (bit 0 or more) shows "bit n" instead of a type name; any other channel
        // shows the name of its type's row.
        text += c.bit >= 0 ? "bit " + std::to_string(c.bit) : std::string(values::row_of(c.type).name);
        // item indexes plan.items and offset counts bytes from that item's start: EW4 in "Input
        // 0..5" is item 0 +4.
        text += " item " + std::to_string(c.item) + " +" + std::to_string(c.offset);
        channels.push_back(text);
    }
    return channels;
}

TEST(LinesPlan, NeighbouringLinesShareAnItemAndChannelsKeepTheProfileOrder) {
    // One profile, and what its plan must be: the items in plan order and one channel per line in
    // profile order.
    struct Case {
        const char* what;
        // As the expectations show, a line without a unit part gets its type's name as unit
        // ("Setpoint (Int)"), while an empty unit before a type part leaves it empty ("Status ()
        // Word").
        Texts lines;
        // Ordered by area, then block number, then start, whatever the line order: "DB9 0..1"
        // comes first although DB9.DBW0 is the last line, and EW0, listed last in "areas mixed",
        // still joins EW4 in "Input 0..5".
        Texts items;
        // The item number follows that order, so DB10.DBW0 lies in item 1 because DB9 takes item
        // 0.
        Texts channels;
    } cases[] = {
        {"areas mixed",
         {"* EW4: Setpoint", "* AW2: Valve;%", "* MW10: Count", "* DB10.DBW4: Flow;l/min",
          "* DB20.DBW0: Temp;degC;Real", "* EW0: Pressure;bar"},
         {"Input 0..5", "Output 2..3", "Merker 10..11", "DB10 4..5", "DB20 0..3"},
         {"EW4: Setpoint (Int) Int item 0 +4", "AW2: Valve (%) Int item 1 +0", "MW10: Count (Int) Int item 2 +0",
          "DB10.DBW4: Flow (l/min) Int item 3 +0", "DB20.DBW0: Temp (degC) Real item 4 +0",
          "EW0: Pressure (bar) Int item 0 +0"}},
        {"bits in a word's bytes share its item",
         {"* EW10: Status;;Word", "* E10.0: Pump", "* E11.7: Fault;;error>0", "* M3.1: Flag",
          "* DB10.DBX2.1: Valve open;open", "* DB10.DBW2: Valve"},
         {"Input 10..11", "Merker 3..3", "DB10 2..3"},
         {"EW10: Status () Word item 0 +0", "E10.0: Pump (Bool) bit 0 item 0 +0", "E11.7: Fault (Bool) bit 7 item 0 +1",
          "M3.1: Flag (Bool) bit 1 item 1 +0", "DB10.DBX2.1: Valve open (open) bit 1 item 2 +0",
          "DB10.DBW2: Valve (Int) Int item 2 +0"}},
        {"a REAL or LREAL at an item's end is read whole",
         {"* EW0: A", "* EW34: T;degC;Real", "* MW0: B", "* MW2: Big;;LReal", "* DB30.DBW0: Energy;kWh;LReal"},
         {"Input 0..37", "Merker 0..9", "DB30 0..7"},
         {"EW0: A (Int) Int item 0 +0", "EW34: T (degC) Real item 0 +34", "MW0: B (Int) Int item 1 +0",
          "MW2: Big () LReal item 1 +2", "DB30.DBW0: Energy (kWh) LReal item 2 +0"}},
        // Bytes 2 to 33 lie between EW0 and EW34: 32.
        {"a gap of 32 bytes joins, of 33 splits",
         {"* EW0: A", "* EW34: B", "* AW0: C", "* AW35: D", "* M0.0: E", "* M33.0: F", "* DB10.DBX0.0: G",
          "* DB10.DBX34.0: H"},
         {"Input 0..35", "Output 0..1", "Output 35..36", "Merker 0..33", "DB10 0..0", "DB10 34..34"},
         {"EW0: A (Int) Int item 0 +0", "EW34: B (Int) Int item 0 +34", "AW0: C (Int) Int item 1 +0",
          "AW35: D (Int) Int item 2 +0", "M0.0: E (Bool) bit 0 item 3 +0", "M33.0: F (Bool) bit 0 item 3 +33",
          "DB10.DBX0.0: G (Bool) bit 0 item 4 +0", "DB10.DBX34.0: H (Bool) bit 0 item 5 +0"}},
        {"data blocks of different numbers never share",
         {"* DB10.DBW0: A", "* DB11.DBW0: B", "* DB10.DBW2: C", "* DB9.DBW0: D"},
         {"DB9 0..1", "DB10 0..3", "DB11 0..1"},
         {"DB10.DBW0: A (Int) Int item 1 +0", "DB11.DBW0: B (Int) Int item 2 +0", "DB10.DBW2: C (Int) Int item 1 +2",
          "DB9.DBW0: D (Int) Int item 0 +0"}},
        // 222 bytes at most: DBW0 to the REAL at 218 take bytes 0 to 221.
        {"an item holds at most 222 bytes",
         {"* DB10.DBW0: A", "* DB10.DBW30: B", "* DB10.DBW60: C", "* DB10.DBW90: D", "* DB10.DBW120: E",
          "* DB10.DBW150: F", "* DB10.DBW180: G", "* DB10.DBW210: H", "* DB10.DBW218: I;Real", "* DB10.DBW222: J",
          "* EW0: K", "* EW30: L", "* EW60: M", "* EW90: N", "* EW120: O", "* EW150: P", "* EW180: Q", "* EW210: R",
          "* EW220: S;;Real"},
         {"Input 0..211", "Input 220..223", "DB10 0..221", "DB10 222..223"},
         {"DB10.DBW0: A (Int) Int item 2 +0", "DB10.DBW30: B (Int) Int item 2 +30",
          "DB10.DBW60: C (Int) Int item 2 +60", "DB10.DBW90: D (Int) Int item 2 +90",
          "DB10.DBW120: E (Int) Int item 2 +120", "DB10.DBW150: F (Int) Int item 2 +150",
          "DB10.DBW180: G (Int) Int item 2 +180", "DB10.DBW210: H (Int) Int item 2 +210",
          "DB10.DBW218: I (Real) Real item 2 +218", "DB10.DBW222: J (Int) Int item 3 +0", "EW0: K (Int) Int item 0 +0",
          "EW30: L (Int) Int item 0 +30", "EW60: M (Int) Int item 0 +60", "EW90: N (Int) Int item 0 +90",
          "EW120: O (Int) Int item 0 +120", "EW150: P (Int) Int item 0 +150", "EW180: Q (Int) Int item 0 +180",
          "EW210: R (Int) Int item 0 +210", "EW220: S () Real item 1 +0"}},
        // Each line is a channel of its own, also two for the same word.
        {"every line, also a second for the same word",
         {"* EW0: Raw", "* EW0: Scaled;degC;Int;scale=0,27648,0,150", "* E0.0: Bit"},
         {"Input 0..1"},
         {"EW0: Raw (Int) Int item 0 +0", "EW0: Scaled (degC) Int item 0 +0", "E0.0: Bit (Bool) bit 0 item 0 +0"}},
    };
    // Each case runs alone; SCOPED_TRACE names the failing one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The profile text comes from the case, not from a file; "Plc1.txt" only makes the
        // parameter line complete.
        const Planned p = planned("Plc1.txt Lines", c.lines);
        // Worked limit: DB10 words 0 to 210 plus the REAL at 218 end at byte 221, which is 222
        // bytes, so DBW222 opens a new item. EW0 to EW210 end at 211, and taking in the REAL at
        // 220 would need 224 bytes, so it splits off as "Input 220..223".
        EXPECT_EQ(items_of(p.plan), c.items);
        EXPECT_EQ(channels_of(p.plan), c.channels);
        // Each item names its lines, for a refusal.
        ASSERT_EQ(p.plan.item_lines.size(), p.plan.items.size());
    }
}

// Two DB99 lines and two input lines, listed crosswise, with settings on only two of them.
TEST(LinesPlan, RefusedItemNamesItsLinesAndSettingsStayWithTheirLine) {
    const Planned p = planned("Plc1.txt Lines", {"* DB99.DBW0: Tank level;m", "* EW0: Temp;degC;Int;decimals=1",
                                                 "* DB99.DBX2.0: Tank full", "* E0.1: Door;;error<1"});
    // DB99.DBW0 takes bytes 0..1 and the bit DBX2.0 adds byte 2, so their item is "DB99 0..2".
    EXPECT_EQ(items_of(p.plan), (Texts{"Input 0..1", "DB99 0..2"}));
    // item_lines runs parallel to items: entry i joins the lines of item i with "; " in profile
    // order, so the Input item comes first here although its lines come second and fourth.
    EXPECT_EQ(p.plan.item_lines, (Texts{"EW0: Temp; E0.1: Door", "DB99.DBW0: Tank level; DB99.DBX2.0: Tank full"}));
    ASSERT_EQ(p.plan.line_channels.size(), 4u);
    // Tank level has only a unit and Tank full nothing more, so neither has a presentation and
    // both keep -1.
    EXPECT_EQ(p.plan.line_channels[0].presentation, -1);
    EXPECT_EQ(p.plan.line_channels[2].presentation, -1);
    // Only decimals=1 and error<1 are settings, so two presentations exist, reached through each
    // channel's index.
    ASSERT_EQ(p.plan.line_presentations.size(), 2u);
    // at() throws on an index out of range, so a wrong index fails the test rather than reading
    // past the vector.
    const auto& temp = p.plan.line_presentations.at(static_cast<std::size_t>(p.plan.line_channels[1].presentation));
    EXPECT_EQ(temp.decimals, 1);
    const auto& door = p.plan.line_presentations.at(static_cast<std::size_t>(p.plan.line_channels[3].presentation));
    // error<1 sets a limit without giving decimals, so decimals stays unset rather than 0.
    EXPECT_TRUE(door.limits.any());
    EXPECT_FALSE(door.decimals.has_value());
}

// Lines shows each line's own unit, while the area selection further down shows the type in that
// place.
TEST(LinesPlan, ADataBlockLineShowsItsUnitUnlikeInTheAreaSelection) {
    // Level;;Bcd has an empty unit part, and its expected channel is "Level () Int".
    const Texts lines{"* DB10.DBW0: Flow;l/min", "* DB10.DBW2: Mode", "* DB10.DBW4: Level;;Bcd"};
    EXPECT_EQ(channels_of(planned("Plc1.txt Lines", lines).plan),
              (Texts{"DB10.DBW0: Flow (l/min) Int item 0 +0", "DB10.DBW2: Mode (Int) Int item 0 +2",
                     "DB10.DBW4: Level () Int item 0 +4"}));
    // The area selection shows the type as a data-block word's unit.
    const Planned area = planned("Plc1.txt DBase=10,Strt=0,No=3", lines);
    // Strt=0,No=3 reads words 0, 2 and 4 of DB10, one channel each, all in one area.
    ASSERT_EQ(area.plan.areas.size(), 1u);
    ASSERT_EQ(area.plan.areas[0].channels.size(), 3u);
    // The name still comes from the profile line; only the unit differs from Lines.
    EXPECT_EQ(area.plan.areas[0].channels[0].name, "DB10.DBW0: Flow");
    EXPECT_EQ(area.plan.areas[0].channels[0].unit, "Int");
}

TEST(LinesPlan, TagsSelectTheirLines) {
    // EW2 carries two tags, MW0 none, and E4.0 a tag with _ and -, which the name check allows.
    const Texts lines{"* EW0: A;;tag=Boiler",      "* EW2: B;bar;tag=Pump;tag=Boiler",
                      "* AW0: C;%;tag=Pump",       "* MW0: D",
                      "* E4.0: E;;tag=Boiler_2-a", "* DB10.DBW0: F;;tag=Pump;warn>3"};
    struct Case {
        const char* parameter_line;
        std::string tag;
        Texts names;
        // Only the selected lines are read: Tag=Boiler picks EW0 and EW2, giving "Input 0..3". The
        // E4.0 line tagged Boiler_2-a is not picked by Boiler. Tag=Other picks nothing and plans
        // no item.
        Texts items;
    } cases[] = {
        {"Plc1.txt Lines",
         "",
         {"EW0: A", "EW2: B", "AW0: C", "MW0: D", "E4.0: E", "DB10.DBW0: F"},
         {"Input 0..4", "Output 0..1", "Merker 0..1", "DB10 0..1"}},
        {"Plc1.txt Lines,Tag=Boiler", "Boiler", {"EW0: A", "EW2: B"}, {"Input 0..3"}},
        {"Plc1.txt Lines,Tag=Pump,State Profiler.Prf",
         "Pump",
         {"EW2: B", "AW0: C", "DB10.DBW0: F"},
         {"Input 2..3", "Output 0..1", "DB10 0..1"}},
        {"Plc1.txt Lines,State,Tag=Boiler_2-a", "Boiler_2-a", {"E4.0: E"}, {"Input 4..4"}},
        {"Plc1.txt Lines,Tag=Other", "Other", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter_line);
        const Planned p = planned(c.parameter_line, lines);
        // Tag=, State and a trailing Profiler.Prf all leave the selection a Lines one.
        EXPECT_TRUE(p.selection.reads_lines);
        // Without Tag= the tag is empty and every line is selected.
        EXPECT_EQ(p.selection.tag, c.tag);
        Texts shown;
        for (const plan::PlannedChannel& channel : p.plan.line_channels) shown.push_back(channel.name);
        EXPECT_EQ(shown, c.names);
        // The check below expects profile.tags to hold each tag once, in order of first use:
        // Boiler from EW0, Pump from EW2, Boiler_2-a from E4.0.
        EXPECT_EQ(items_of(p.plan), c.items);
        // The tags of every line, whichever it selects, for the error that
        // names them.
        EXPECT_EQ(p.profile.tags, (Texts{"Boiler", "Pump", "Boiler_2-a"}));
    }
    // A tag does not change the line's unit or settings.
    const Planned all = planned("Plc1.txt Lines", lines);
    EXPECT_EQ(all.plan.line_channels[1].unit, "bar");
    EXPECT_EQ(all.plan.line_channels[1].presentation, -1);
    // DB10.DBW0 has warn>3, a setting, so it gets a presentation index.
    EXPECT_GE(all.plan.line_channels[5].presentation, 0);
}

TEST(LinesPlan, ATagThatIsNoNameFailsNamingItsLine) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"* EW2: B;;tag=a b",
         "not a setting: 'tag=a b' (profile line 6, a tag of other characters than letters, digits, _ and -)"},
        {"* E0.1: B;;tag=",
         "not a setting: 'tag=' (profile line 6, a tag of other characters than letters, digits, "
         "_ and -)"},
        {"* DB10.DBW0: B;;tag=x.y",
         "not a setting: 'tag=x.y' (profile line 6, a tag of other characters than letters, digits, _ and -)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Checked with and without a Tag= selection, so a bad tag fails even on a line the
        // selection would not pick.
        for (const char* parameter_line : {"Plc1.txt Lines", "Plc1.txt Lines,Tag=A"}) {
            const selection::Selection selection = selection::interpret_parameter_line(parameter_line);
            try {
                // The first line carries a valid tag, so the failure can only come from the case's
                // line.
                profile::read_profile_text(profile_of({"* EW0: A;;tag=A", c.line}), selection);
                // Reached only if read_profile_text returned without throwing ParseFailure.
                ADD_FAILURE() << parameter_line << ": no failure";
            } catch (const ParseFailure& failure) {
                EXPECT_EQ(std::string(failure.what()), c.message) << parameter_line;
            }
        }
    }
}

// Lines counts only as the first selection word, spelled exactly. Line, LinesX and XLines do not
// count, nor does Lines as the profile name, after a "#", or after other options.
TEST(LinesSelection, OnlyASelectionThatStartsWithLinesReadsLines) {
    struct Case {
        const char* parameter_line;
        bool reads_lines;
    } cases[] = {
        {"Plc1.txt Lines", true},
        {"Plc1.txt Lines Profiler.Prf", true},
        {"Plc1.txt Lines,State", true},
        {"Plc1.txt Lines,No=2", true},
        {"Plc1.txt Input,No=2 # Lines", false},
        {"Lines.Prf Input,No=2", false},
        {"Lines Input,No=2", false},
        {"Plc1.txt Input,No=2,Lines", false},
        {"Plc1.txt LinesX", false},
        {"Plc1.txt Line", false},
        {"Plc1.txt XLines", false},
    };
    // Lines of every area; an area selection takes its own area's only.
    const Texts lines{"* EW0: A", "* EW2: B", "* AW0: C", "* DB10.DBW0: D"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter_line);
        // The same four lines across three areas serve every parameter line.
        const Planned p = planned(c.parameter_line, lines);
        EXPECT_EQ(p.selection.reads_lines, c.reads_lines);
        if (c.reads_lines) {
            // All four lines are read, from every area, since no tag is set.
            EXPECT_EQ(p.profile.lines.size(), 4u);
            EXPECT_EQ(p.plan.line_channels.size(), 4u);
            // A Lines selection plans its channels from lines, never from areas.
            EXPECT_TRUE(p.plan.areas.empty());
        } else {
            // Without Lines no line item or line channel is planned, whatever the selection reads
            // instead.
            EXPECT_TRUE(p.plan.items.empty());
            EXPECT_TRUE(p.plan.line_channels.empty());
        }
    }
    // An area selection in a profile named Lines.Prf reads its area.
    const Planned area = planned("Lines.Prf Input,No=2", lines);
    ASSERT_EQ(area.plan.areas.size(), 1u);
    EXPECT_EQ(area.plan.areas[0].area, plc::Area::Input);
    ASSERT_EQ(area.plan.areas[0].channels.size(), 2u);
    EXPECT_EQ(area.plan.areas[0].channels[1].name, "EW2: B");
}

TEST(LinesSelection, OptionsOfAnAreaSelectionDoNotApplyAndAreNamed) {
    struct Case {
        const char* parameter_line;
        Texts warnings;
    } cases[] = {
        {"Plc1.txt Lines", {}},
        {"Plc1.txt Lines,Tag=Boiler,State Profiler.Prf", {}},
        {"Plc1.txt Lines,Strt=2",
         {",Strt=2 does not apply to Lines and is left out: Lines reads every address line of the profile"}},
        {"Plc1.txt Lines,No=4,Group=1",
         {",No=4 does not apply to Lines and is left out: Lines reads every address line of the profile",
          ",Group=1 does not apply to Lines and is left out: Lines reads every address line of the profile"}},
        {"Plc1.txt Lines,Real",
         {",Real does not apply to Lines and is left out: each line's type part gives its type"}},
        {"Plc1.txt Lines,Tag=A,LReal,Strt=0",
         {",LReal does not apply to Lines and is left out: each line's type part gives its type",
          ",Strt=0 does not apply to Lines and is left out: Lines reads every address line of the profile"}},
        // A type override after the selection applies to no line either.
        {"Plc1.txt Lines ,DInt",
         {",DInt does not apply to Lines and is left out: each line's type part gives its type"}},
        {"Plc1.txt Lines,Tga=A", {",Tga=A is no option of the selection and is left out: did you mean ,Tag=A?"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parameter_line);
        const selection::Selection selection = selection::interpret_parameter_line(c.parameter_line);
        // Worked out from the selection alone, one warning per stray option in the order written,
        // each saying why it is left out.
        EXPECT_EQ(selection::stray_word_warnings(selection), c.warnings);
    }
    // They change nothing: the plan is the one without them.
    const Texts lines{"* EW0: A", "* EW4: B;;Real", "* MW2: C"};
    // The plan without stray options, as the reference each variant below must match.
    const Planned plain = planned("Plc1.txt Lines", lines);
    for (const char* parameter_line :
         {"Plc1.txt Lines,Strt=4,No=1", "Plc1.txt Lines,Group=2", "Plc1.txt Lines,DInt", "Plc1.txt Lines,No=0"}) {
        SCOPED_TRACE(parameter_line);
        const Planned p = planned(parameter_line, lines);
        EXPECT_EQ(items_of(p.plan), items_of(plain.plan));
        EXPECT_EQ(channels_of(p.plan), channels_of(plain.plan));
    }
}

}  // namespace
