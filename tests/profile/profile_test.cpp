// Reading the profile: connection settings and the names of the words in the
// selected area and address window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "profile/profile.h"
#include "selection/parameter_line.h"
#include "support/temp_dir.h"
#include "text/failure.h"

namespace {

// A whole profile in one table: seven key lines, two heading lines without the "* " form, and word
// lines of inputs, outputs, a merker and two data blocks (10 and 11).
const char* const boiler_lines[] = {
    "IP-Addr....: 192.0.2.10",
    "SPS-Rack...: 0",
    "SPS-Slot...: 2",
    "SPS-Type...: S7 - 300",
    "SPS-ConTyp.: OP",
    "SPS-Profile: Boiler.Prf",
    "Description: Boiler house",
    "Inputs of the burner",
    "* EW0: Flow;l/min",
    "* EW2: Pressure;bar;Bcd",
    "* EW3: Pressure low byte",
    "* EW10: Level;%",
    "Outputs",
    "* AW0: Valve",
    "* MW4: Counter;;Bcd",
    "* DB10.DBW0: Setpoint;degC",
    "* DB10.DBW2: Mode",
    "* DB11.DBW0: Other block",
};

std::string boiler(const std::string& line_end) {
    std::string bytes;
    // Each line, the last one too, gets the given line end, so the LF and CR LF runs read the same
    // content.
    for (const char* line : boiler_lines) bytes += std::string(line) + line_end;
    return bytes;
}

using profile::Profile;
using selection::interpret_parameter_line;
using selection::Selection;

// Reads the bytes into profile, which keeps what the lines before a failure
// set.
void read_text(Profile& profile, const Selection& selection, std::string_view bytes) {
    // The profile is passed in by reference, so a test can still inspect it after
    // read_profile_text throws.
    profile::read_profile_text(bytes, selection, profile);
}

// Every word line with a name text as "area offset = text", in the order of
// the areas, then of the offsets.
std::vector<std::string> filled(const Profile& run) {
    // Indexed by the integer value of area, so these names follow that enum's order. Example: area
    // 3 with offset 0 and text "Mode" prints as "data-block 0 = Mode".
    static const char* const tables[] = {"input", "output", "merker", "data-block"};
    std::vector<const profile::ProfileLine*> words;
    // Only word lines, those with a negative bit, that carry a name are kept. Lines with a bit
    // number or with empty text do not show.
    for (const profile::ProfileLine& line : run.lines)
        if (line.bit < 0 && !line.text.empty()) words.push_back(&line);
    std::sort(words.begin(), words.end(), [](const auto* a, const auto* b) {
        // Sorted by area, then by offset, so the order of run.lines does not affect what is
        // compared.
        return a->area != b->area ? a->area < b->area : a->offset < b->offset;
    });
    std::vector<std::string> out;
    for (const profile::ProfileLine* line : words)
        out.push_back(std::string(tables[static_cast<int>(line->area)]) + " " + std::to_string(line->offset) + " = " +
                      line->text);
    return out;
}

using Entries = std::vector<std::string>;

// One parameter line and the word lines that the boiler profile should fill for it.
struct BoilerCase {
    const char* parameter_line;
    Entries entries;
};

// Offsets are counted from Strt. Merker,Strt=4 gives MW4 as "merker 0". Input,Strt=0,No=4 keeps
// EW0, EW2 and EW3 but not EW10. DBase=10 leaves out DB11. The overview keeps only EW0 and AW0.
const BoilerCase boiler_cases[] = {
    {"Boiler.Prf Input,Strt=0,No=4",
     {"input 0 = Flow;l/min", "input 2 = Pressure;bar;Bcd", "input 3 = Pressure low byte"}},
    {"Boiler.Prf DBase=10,Strt=0,No=2", {"data-block 0 = Setpoint;degC", "data-block 2 = Mode"}},
    {"Boiler.Prf OverView,Group=0", {"input 0 = Flow;l/min", "output 0 = Valve"}},
    {"Boiler.Prf Merker,Strt=4,No=2", {"merker 0 = Counter;;Bcd"}},
};

void expect_boiler_settings(const Profile& run) {
    EXPECT_EQ(run.controller_address, "192.0.2.10");
    EXPECT_EQ(run.rack_text, "0");
    EXPECT_EQ(run.slot_text, "2");
    // "S7 - 300" is stored as "S7-300", and "OP" gives connection type 2. The TSAP texts stay
    // empty because the boiler profile has neither an SPS-Local nor an SPS-Remote line.
    EXPECT_EQ(run.controller_type, "S7-300");
    EXPECT_EQ(run.connection_type, 2);
    EXPECT_EQ(run.profile_label, "Boiler.Prf");
    EXPECT_EQ(run.description, "Boiler house");
    EXPECT_EQ(run.local_tsap_text, "");
    EXPECT_EQ(run.remote_tsap_text, "");
}

TEST(Profile, BoilerExampleWithLfAndCrLf) {
    // Every case runs with both line ends, so a CR must never end up in a value or a name, for
    // example a rack of "0\r".
    for (const std::string& line_end : {std::string("\n"), std::string("\r\n")}) {
        for (const auto& c : boiler_cases) {
            SCOPED_TRACE(c.parameter_line + std::string(line_end == "\n" ? " LF" : " CR LF"));
            Profile run;
            const Selection selection = interpret_parameter_line(c.parameter_line);
            read_text(run, selection, boiler(line_end));
            expect_boiler_settings(run);
            EXPECT_EQ(filled(run), c.entries);
        }
    }
}

TEST(Profile, ReadsTheFileAtTheProfilePath) {
    TempDir dir;
    // The file is written with CR LF, as profiles on disk usually have it.
    dir.write("Boiler.Prf", boiler("\r\n"));
    Profile run;
    const Selection selection = interpret_parameter_line("Boiler.Prf Input,Strt=0,No=4");
    run = profile::read_profile(dir.file("Boiler.Prf"), selection);
    expect_boiler_settings(run);
    EXPECT_EQ(filled(run), boiler_cases[0].entries);
}

TEST(Profile, ProfileThatCannotBeOpenedIsAnIoFailure) {
    TempDir dir;
    // Both a missing file and a path that is a directory must raise IoFailure.
    for (const std::string& path : {dir.file("Missing.Prf"), dir.path()}) {
        SCOPED_TRACE(path);
        Profile run;
        const Selection selection = interpret_parameter_line("Missing.Prf Input,No=4");
        EXPECT_THROW(profile::read_profile(path, selection), IoFailure);
    }
}

TEST(Profile, EmptyProfileLeavesEverythingUnset) {
    Profile run;
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=4");
    read_text(run, selection, "");
    EXPECT_EQ(run.controller_address, "");
    EXPECT_EQ(run.rack_text, "");
    EXPECT_EQ(run.slot_text, "");
    // With no ConTyp line at all, the connection type keeps 1, not 0.
    EXPECT_EQ(run.connection_type, 1);
    EXPECT_EQ(filled(run), Entries{});
}

TEST(Profile, TextKeys) {
    const std::string long_value(150, 'v');
    struct Case {
        std::string bytes;
        std::string Profile::*field;
        std::string expected;
    } cases[] = {
        {"IP-Addr....: 192.0.2.10\n", &Profile::controller_address, "192.0.2.10"},
        {"IP-Addr....:192.0.2.10\n", &Profile::controller_address, ""},
        {"IP-Addr.....: 192.0.2.10\n", &Profile::controller_address, ""},
        {"ip-addr....: 192.0.2.10\n", &Profile::controller_address, ""},
        {" IP-Addr....: 192.0.2.10\n", &Profile::controller_address, ""},
        {"IP-Addr....: \n", &Profile::controller_address, ""},
        {"SPS-Rack...: 0\nSPS-Rack...: 1\n", &Profile::rack_text, "1"},
        {"SPS-Slot...:  2 \n", &Profile::slot_text, " 2 "},
        {"SPS-Local..: 01.00\n", &Profile::local_tsap_text, "01.00"},
        {"SPS-Remote.: 02.00", &Profile::remote_tsap_text, "02.00"},
        {"SPS-Profile: Boiler.Prf\n", &Profile::profile_label, "Boiler.Prf"},
        {"Description: " + long_value + "\n", &Profile::description, std::string(99, 'v')},
        {"SPS-Type...: S7 - 300\n", &Profile::controller_type, "S7-300"},
        {"SPS-Type...: S7 - 1500 CPU\n", &Profile::controller_type, "S7-1500 CPU"},
        {"SPS-Type...: S7 -300\n", &Profile::controller_type, "S7 -300"},
        {"SPS-Type...: S7-300\n", &Profile::controller_type, "S7-300"},
        {"SPS-Type...:  S7 - 300\n", &Profile::controller_type, " S7 - 300"},
        {"SPS-Type...: LOGO! \n", &Profile::controller_type, "LOGO! "},
        {"SPS-Type...: LOGO!\n", &Profile::controller_type, "LOGO!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Profile run;
        const Selection selection = interpret_parameter_line("Plc1.txt Input,No=4");
        read_text(run, selection, c.bytes);
        // The pointer to member lets one loop check a different field per case.
        EXPECT_EQ(run.*c.field, c.expected);
    }
}

TEST(Profile, ConnectionType) {
    struct Case {
        const char* bytes;
        int expected;
    } cases[] = {
        {"SPS-ConTyp.: P\n", 1},
        {"SPS-ConTyp.: PG\n", 1},
        {"SPS-ConTyp.: OP\n", 2},
        {"SPS-ConTyp.: S7 Basic\n", 3},
        {"SPS-ConTyp.: X\n", 0},
        {"SPS-ConTyp.: pg\n", 0},
        {"SPS-ConTyp.:  P\n", 0},
        {"SPS-ConTyp.: \n", 0},
        {"SPS-ConTyp.: S\nSPS-ConTyp.: O\n", 2},
        {"", 1},
        {"SPS-ConTyp.:\n", 1},
        {"SPS-ConTyp.:P\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Profile run;
        const Selection selection = interpret_parameter_line("Plc1.txt Input,No=4");
        read_text(run, selection, c.bytes);
        EXPECT_EQ(run.connection_type, c.expected);
    }
}

struct WordCase {
    const char* parameter_line;
    std::string bytes;
    Entries entries;
};

TEST(Profile, WordLines) {
    const std::string long_name(150, 'n');
    // The expectations show several things. Blanks and "$" before the offset are skipped. The one
    // character after the colon is dropped, whatever it is. Only the first colon splits. Names are
    // cut to 99 characters. A repeated offset keeps the last name. Odd output offsets are kept.
    const WordCase cases[] = {
        {"Plc1.txt Input,No=4", "* EW 2: Pressure\n", {"input 2 = Pressure"}},
        {"Plc1.txt Input,No=4", "* EW$4: Level\n", {"input 4 = Level"}},
        {"Plc1.txt Input,No=4", "* EW0:xName\n", {"input 0 = Name"}},
        {"Plc1.txt Input,No=4", "* EW0: a:b;c\n", {"input 0 = a:b;c"}},
        {"Plc1.txt Input,No=4", "* EW0: " + long_name + "\n", {"input 0 = " + std::string(99, 'n')}},
        {"Plc1.txt Input,No=4", "* EW2: first\n* EW2: second\n", {"input 2 = second"}},
        {"Plc1.txt Output,No=4", "* AW1: odd\n", {"output 1 = odd"}},
        // Lines of other areas and lines without the area form are passed over,
        // whatever follows their first four characters.
        {"Plc1.txt Input,No=4", "* AW2 : x\n*EW2: x\n* DW0: x\n* MWjunk\nInputs\n\n", {}},
        // Key lines pass through the word-line steps and fall out there.
        {"Plc1.txt Input,No=4", "IP-Addr....: * EW0: x\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Profile run;
        const Selection selection = interpret_parameter_line(c.parameter_line);
        read_text(run, selection, c.bytes);
        EXPECT_EQ(filled(run), c.entries);
    }
}

TEST(Profile, AddressWindow) {
    // No counts words of two bytes. Strt=10,No=2 spans offsets 10 to 13, reported as 0 to 3. A
    // missing or negative No keeps nothing. With Merker,Strt=0,No=40, MW63 is expected to be the
    // last one kept, although 40 words from 0 would reach 79.
    const WordCase cases[] = {
        {"Plc1.txt Input,Strt=10,No=2",
         "* EW9: below\n* EW10: first\n* EW13: last\n* EW14: beyond\n",
         {"input 0 = first", "input 3 = last"}},
        {"Plc1.txt Input", "* EW0: zero\n* EW1: one\n", {}},
        {"Plc1.txt Input,No=-1", "* EW0: zero\n* EW-1: minus\n", {}},
        {"Plc1.txt Input,Strt=-2,No=1", "* EW-2: minus two\n* EW0: zero\n", {"input 0 = minus two"}},
        {"Plc1.txt Merker,Strt=0,No=40", "* MW63: last\n* MW64: beyond\n", {"merker 63 = last"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter_line) + " / " + c.bytes);
        Profile run;
        const Selection selection = interpret_parameter_line(c.parameter_line);
        read_text(run, selection, c.bytes);
        EXPECT_EQ(filled(run), c.entries);
    }
}

TEST(Profile, OverviewFilter) {
    Profile run;
    const Selection selection = interpret_parameter_line("Plc1.txt OverView,Group=0");
    // Third character E, A, M or blank and fourth W pass; only real area lines
    // reach a table.
    read_text(run, selection,
              "* EW0: in\n* AW1: out\n* MW0: mer\n* DB1.DBW0: db\nxxEW0: odd\n*  W0: blank\n"
              "* xB0: group\n* DWjunk\n* EBjunk\n* XWjunk\n");
    // Only EW0, AW1 and MW0 fill a table, each at its written offset. The other lines are passed
    // over without a failure.
    EXPECT_EQ(filled(run), (Entries{"input 0 = in", "output 1 = out", "merker 0 = mer"}));
}

TEST(Profile, DataBlockNumber) {
    Profile run;
    const Selection selection = interpret_parameter_line("Plc1.txt DBase=10,Strt=0,No=2");
    read_text(run, selection,
              "* DB10.DBW0: Setpoint\n"
              "* DB11.DBW2: Eleven\n"
              "* DB010.DBW2: Ten\n"
              "* DBx.DBW40: far, dropped before its block number is read\n"
              "* DB10.DBB0: byte\n"
              "* DB10.DBD0: double word\n"
              "* DB10DBW0: no dot\n");
    // The block number is compared as a number, so DB010 counts as block 10. DB11 and the DBB, DBD
    // and dotless forms are passed over.
    EXPECT_EQ(filled(run), (Entries{"data-block 0 = Setpoint", "data-block 2 = Ten"}));
}

TEST(Profile, WordLinesThatDoNotParseFail) {
    struct Case {
        const char* parameter_line;
        const char* bytes;
    } cases[] = {
        {"Plc1.txt Input,No=4", "* EW2 : Pressure\n"},
        // The address is read before the window is looked at.
        {"Plc1.txt Input,No=4", "* EW40 : far away\n"},
        {"Plc1.txt Input,No=4", "* EW2 Pressure\n"},
        {"Plc1.txt Input,No=4", "* EWx: Pressure\n"},
        {"Plc1.txt Input,No=4", "* EW: Pressure\n"},
        {"Plc1.txt DBase=10,No=2", "* DW0: Setpoint\n"},
        {"Plc1.txt DBase=10,No=2", "* DW2: Set.point\n"},
        {"Plc1.txt DBase=10,No=2", "* DBx.DBW0: near\n"},
        {"Plc1.txt OverView,Group=0", "xxEW no colon\n"},
        {"Plc1.txt OverView,Group=0", "*  Wjunk\n"},
        {"Plc1.txt OverView,Group=0", "* xBjunk\n"},
        {"Plc1.txt", "* xxjunk\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.parameter_line) + " / " + c.bytes);
        Profile run;
        const Selection selection = interpret_parameter_line(c.parameter_line);
        EXPECT_THROW(read_text(run, selection, c.bytes), ParseFailure);
    }
}

TEST(Profile, LinesBeforeAFailingLineAreKept) {
    Profile run;
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=4");
    EXPECT_THROW(read_text(run, selection, "IP-Addr....: 192.0.2.10\n* EW0: Flow\n* EW2 : Pressure\n* EW4: Level\n"),
                 ParseFailure);
    EXPECT_EQ(run.controller_address, "192.0.2.10");
    // The address and EW0 from before the failing line stay, and EW4 after it is never read.
    EXPECT_EQ(filled(run), Entries{"input 0 = Flow"});
}

TEST(Profile, CtrlZEndsTheProfile) {
    Profile run;
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=4");
    read_text(run, selection, "* EW0: Flow\x1a tail\r\n* EW2: Pressure\r\n\x1a\r\n* EW4: Level\r\n");
    // The text of EW0 stops at the Ctrl-Z byte, yet the next line is still read. Nothing after the
    // line that begins with that byte is read.
    EXPECT_EQ(filled(run), (Entries{"input 0 = Flow", "input 2 = Pressure"}));
}

TEST(Profile, ByteOrderMarkAtTheStartIsSkipped) {
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=1");
    const Profile with_mark =
        profile::read_profile_text("\xEF\xBB\xBFIP-Addr....: 192.0.2.10\r\n* EW0: Flow\r\n", selection);
    EXPECT_EQ(with_mark.controller_address, "192.0.2.10");
    EXPECT_EQ(with_mark.lines.at(0).text, "Flow");
    // Only at the start of the file.
    const Profile later =
        profile::read_profile_text("Description: x\r\n\xEF\xBB\xBFIP-Addr....: 192.0.2.10\r\n", selection);
    EXPECT_EQ(later.controller_address, "");
}

TEST(Profile, MissingKeysAreNamed) {
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=1");
    // Missing keys are named with their ": ", in the order address, rack, slot. Here only the slot
    // is present.
    EXPECT_EQ(profile::missing_keys(profile::read_profile_text("SPS-Slot...: 2\n", selection)),
              (std::vector<std::string>{"IP-Addr....: ", "SPS-Rack...: "}));
    EXPECT_EQ(profile::missing_keys(
                  profile::read_profile_text("IP-Addr....: a\nSPS-Rack...: 0\nSPS-Slot...: 2\n", selection)),
              std::vector<std::string>{});
}

TEST(Profile, KeysWrittenWithoutTheirBlankAreNoted) {
    const Selection selection = interpret_parameter_line("Plc1.txt Input,No=1");
    const profile::Profile profile =
        profile::read_profile_text("IP-Addr....:192.0.2.1\nSPS-Rack...: 0\nSPS-Slot...:2\nSPS-Type...:S7\n", selection);
    // The address and slot written without their blank count as missing and are also noted.
    // "SPS-Type...:S7" also lacks the blank but appears in neither list.
    EXPECT_EQ(profile::missing_keys(profile), (std::vector<std::string>{"IP-Addr....: ", "SPS-Slot...: "}));
    EXPECT_EQ(profile.keys_without_blank, (std::vector<std::string>{"IP-Addr....: ", "SPS-Slot...: "}));
    EXPECT_EQ(profile.controller_address, "");
}

TEST(ProfileNumbers, TsapTextsJoinCharactersOneTwoAndFourFiveAsHexDigits) {
    struct Case {
        const char* text;
        std::uint16_t tsap;
    } cases[] = {
        {"01.00", 0x0100}, {"FF.FF", 0xFFFF}, {"ff.ff", 0xFFFF},
        {"1a.2B", 0x1A2B}, {"00.00", 0},      {"02.00.7", 0x0200},  // what follows the fifth character does not count
        {"12 45", 0x1245}, {"12G45", 0x1245},                       // the third character does not count
        {"1G.45", 0x1045},                                          // a character that is no hex digit counts 0
        {"12.4", 0},       {"", 0},                                 // fewer than four digits
        {"$1.23", 0},                                               // a "$" leaves three digits
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        profile::Profile profile;
        // Appended, not assigned: GCC 12 warns of an overlap in the assignment.
        profile.rack_text.push_back('0');
        profile.slot_text.push_back('1');
        profile.local_tsap_text = std::string(c.text);
        profile.remote_tsap_text = std::string(c.text);
        // read_numbers turns the texts into numbers: "0" gives rack 0, "1" gives slot 1, and each
        // TSAP text gives both TSAPs, for example "1a.2B" gives 0x1A2B.
        profile::read_numbers(profile);
        EXPECT_EQ(profile.local_tsap, c.tsap);
        EXPECT_EQ(profile.remote_tsap, c.tsap);
        EXPECT_EQ(profile.rack, 0);
        EXPECT_EQ(profile.slot, 1);
    }
}

}  // namespace
