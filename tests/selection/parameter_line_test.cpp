// Joining the arguments into the parameter line, and what the line selects.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/parameter_line.h"
#include "selection/selection_hints.h"
#include "text/failure.h"

namespace {

using namespace selection;

// Arguments that are empty or all blanks are dropped, and each argument loses its trailing
// whitespace, tabs and CR included; the line's leading blanks go too. A later argument's leading
// whitespace stays after the separating blank, so 'a' and '  b' give 'a   b'. The six-argument
// case ending in Profiler.Prf joins to the same line as the five.
TEST(JoinParameterLine, Table) {
    struct Case {
        std::vector<std::string> arguments;
        std::string expected;
    } cases[] = {
        {{}, ""},
        {{"Plc1.txt", "Input,Strt=0,No=8"}, "Plc1.txt Input,Strt=0,No=8"},
        {{"a", "b", "c", "d", "e"}, "a b c d e"},
        {{"a", "b", "c", "d", "e", "Profiler.Prf"}, "a b c d e"},
        {{"a", "   ", "b"}, "a b"},
        {{"a", "", "b"}, "a b"},
        {{"", "", "Plc1.txt"}, "Plc1.txt"},
        {{"  a  ", "b  "}, "a b"},
        // Leading blanks of a later argument stay behind the separating blank.
        {{"a", "  b"}, "a   b"},
        {{"a\t", "\tb\r"}, "a \tb"},
        {{"My Plc.txt", "Input,No=4"}, "My Plc.txt Input,No=4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.arguments));
        EXPECT_EQ(selection::join_parameter_line(c.arguments), c.expected);
    }
}

// One expected interpretation per row: collects is the label from collects() below, count is the
// word count after the cap of 32, and the two tokens are the selection word with its closing blank
// and the area word.
struct Selection {
    const char* line;
    const char* collects;  // whose word lines give the names
    std::int32_t data_block;
    std::int32_t start;
    std::int32_t count;
    bool overview;
    const char* selection_token;
    const char* area_token;
};

// No=40 and No=33 are capped to 32 while 0 and -5 are kept, the first of two No= wins, and $ marks
// hexadecimal ($10 is 16, $A is 10); Merker in Merkerliste.txt or OverView in OverView.txt still
// steers what is collected.
const Selection selections[] = {
    {"Plc1.txt Input,Strt=0,No=8", "inputs", 0, 0, 8, false, "Input,Strt=0,No=8 ", "Input"},
    {"Plc1.txt Output,Strt=10,No=40 Profiler.Prf", "outputs", 0, 10, 32, false, "Output,Strt=10,No=40 ", "Output"},
    {"Plc1.txt DBase=12,Strt=0,No=4,Bcd", "data block", 12, 0, 4, false, "DBase=12,Strt=0,No=4,Bcd ", "DBase=12"},
    {"Profiler.Prf Merkers,Strt=100,No=6", "merkers", 0, 100, 6, false, "Merkers,Strt=100,No=6 ", "Merker"},
    {"Plc1.txt OverView,Group=40", "group", 0, 40, 1, true, "OverView,Group=40 ", "OverView"},
    {"Plc1.txt Input", "inputs", 0, 0, 0, false, "Input ", ""},
    {"Merkerliste.txt Input,No=4", "merkers", 0, 0, 4, false, "Input,No=4 ", "Input"},
    {"Plc1.txt Input,No=$10", "inputs", 0, 0, 16, false, "Input,No=$10 ", "Input"},
    // Precedence goes by the order of the tests, not by where a keyword stands.
    {"Plc1.txt Input,Output", "outputs", 0, 0, 0, false, "Input,Output ", "Input"},
    {"Plc1.txt Merker,Output,Input", "merkers", 0, 0, 0, false, "Merker,Output,Input ", "Merker"},
    {"Plc1.txt Input Output Merker DBase=3", "data block", 3, 0, 0, false, "Input ", ""},
    {"Plc1.txt DBase=7,Group=40 OverView", "group", 7, 40, 1, true, "DBase=7,Group=40 ", "DBase=7"},
    {"Plc1.txt DBase=$A,No=1", "data block", 10, 0, 1, false, "DBase=$A,No=1 ", "DBase=$A"},
    // OverView without ,Group= leaves everything to the other options.
    {"Plc1.txt OverView,Strt=4,No=2", "none", 0, 4, 2, false, "OverView,Strt=4,No=2 ", "OverView"},
    // ,Group= without OverView is ignored.
    {"Plc1.txt Input,Strt=2,No=3,Group=10", "inputs", 0, 2, 3, false, "Input,Strt=2,No=3,Group=10 ", "Input"},
    {"OverView.txt Input,Group=8", "group", 0, 8, 1, true, "Input,Group=8 ", "Input"},
    {"Plc1.txt Input,No=32", "inputs", 0, 0, 32, false, "Input,No=32 ", "Input"},
    {"Plc1.txt Input,No=33", "inputs", 0, 0, 32, false, "Input,No=33 ", "Input"},
    {"Plc1.txt Input,No=0", "inputs", 0, 0, 0, false, "Input,No=0 ", "Input"},
    {"Plc1.txt Input,No=-5", "inputs", 0, 0, -5, false, "Input,No=-5 ", "Input"},
    {"Plc1.txt Input,Strt=-2,No=1", "inputs", 0, -2, 1, false, "Input,Strt=-2,No=1 ", "Input"},
    {"Plc1.txt Input,No=4,No=9", "inputs", 0, 0, 4, false, "Input,No=4,No=9 ", "Input"},
    // Options are read from the second word only.
    {"Plc1.txt Input ,No=4", "inputs", 0, 0, 0, false, "Input ", "Input "},
    {"Plc1.txt input,No=4", "none", 0, 0, 4, false, "input,No=4 ", "input"},
    {"Plc1.txt overview,Group=4", "none", 0, 0, 0, false, "overview,Group=4 ", "overview"},
    // A one-word line: the profile name is the selection token.
    {"Input,Strt=2,No=3", "inputs", 0, 2, 3, false, "Input,Strt=2,No=3 ", "Input"},
    {"Plc1.txt", "none", 0, 0, 0, false, "Plc1.txt ", ""},
};

// Labels a Selection the way the table spells it; a group collection also reports whether an area
// was named, and '?' covers an area value the switch does not list.
std::string collects(const selection::Selection& s) {
    if (s.collects_group) return s.named_area ? "group and an area" : "group";
    if (!s.named_area) return "none";
    switch (*s.named_area) {
        case plc::Area::Input: return "inputs";
        case plc::Area::Output: return "outputs";
        case plc::Area::Merker: return "merkers";
        case plc::Area::DataBlock: return "data block";
    }
    return "?";
}

// Besides the fields, area_token is checked on its own against the same line, and the parameter
// line must be kept verbatim.
TEST(InterpretParameterLine, Selections) {
    for (const auto& s : selections) {
        SCOPED_TRACE(s.line);
        const selection::Selection run = selection::interpret_parameter_line(s.line);
        EXPECT_EQ(collects(run), s.collects);
        EXPECT_EQ(run.data_block, s.data_block);
        EXPECT_EQ(run.start_address, s.start);
        EXPECT_EQ(run.word_count, s.count);
        EXPECT_EQ(run.collects_group, s.overview);
        EXPECT_EQ(run.selection_token, s.selection_token);
        EXPECT_EQ(selection::area_token(s.line), s.area_token);
        EXPECT_EQ(run.area_token, s.area_token);
        EXPECT_EQ(run.parameter_line, s.line);
    }
}

// State counts only as a whole, case-matching word after a comma, anywhere behind the area word,
// even in a later word such as Profiler.Prf,State; before the first blank it belongs to the
// profile name.
TEST(InterpretParameterLine, StateAnywhereAfterTheAreaWord) {
    const std::pair<const char*, bool> cases[] = {
        {"Plc1.txt Input,Strt=0,No=2,State", true},
        {"Plc1.txt Input,State,Strt=0,No=2", true},
        {"Plc1.txt DBase=10,Strt=0,State,No=2,Real", true},
        {"Plc1.txt OverView,State,Group=4", true},
        {"Plc1.txt Input,Strt=0,No=2 ,State", true},
        {"Plc1.txt Input,No=2 Profiler.Prf,State", true},
        // A word that only begins with it, another case, or no comma before it: not the option.
        {"Plc1.txt Input,No=2,States", false},
        {"Plc1.txt Input,No=2,state", false},
        {"Plc1.txt Input,No=2 State", false},
        {"Plc1.txt Input,No=2", false},
        // Before the first blank it is part of the profile name.
        {"Plc1.txt,State Input,No=2", false},
    };
    // Comparing type_override with override_type on the same line shows State is not taken for a
    // value type.
    for (const auto& [line, asks] : cases) {
        SCOPED_TRACE(line);
        const selection::Selection s = selection::interpret_parameter_line(line);
        EXPECT_EQ(s.asks_run_state, asks);
        // The option changes nothing else the line selects.
        EXPECT_EQ(s.type_override, selection::override_type(line));
    }
    // State between Strt= and No= still leaves start 4, count 3 and a walk over inputs alone.
    const selection::Selection with = selection::interpret_parameter_line("Plc1.txt Input,Strt=4,State,No=3");
    EXPECT_EQ(with.start_address, 4);
    EXPECT_EQ(with.word_count, 3);
    EXPECT_EQ(with.area_token, "Input");
    EXPECT_EQ(with.walked, std::vector<plc::Area>{plc::Area::Input});
}

// Each line throws ParseFailure from interpret_parameter_line: a value that runs into the closing
// blank or past other options, a missing value, or a word where a number belongs.
TEST(InterpretParameterLine, NumbersThatDoNotParseFail) {
    const char* lines[] = {
        "Plc1.txt Input,Strt=4",            // start value keeps the token's closing blank
        "Plc1.txt OverView,Group=40,No=2",  // group value runs to the blank
        "Plc1.txt DBase=5 Profiler.Prf",    // block number runs to the end of the line
        "Plc1.txt Input,No=eight",         "Plc1.txt DBase=,No=2",
        "Plc1.txt Input,Strt=,No=2",       "Plc1.txt OverView,Group=",
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        EXPECT_THROW(selection::interpret_parameter_line(line), ParseFailure);
    }
}

// interpret_selection must name the raw text it tried to read, the option, and a hint that
// rebuilds the selection, e.g. Input,No=2,Real,Strt=$10 is rewritten with ,Strt=$10 moved before
// the other options.
TEST(InterpretParameterLine, NumbersThatDoNotParseSayWhatToWrite) {
    struct Case {
        const char* line;
        const char* failure;
    } cases[] = {
        // ,Strt= as the last option takes the selection's closing blank.
        {"Plc1.txt Input,Strt=0",
         "not an integer: '0 ' (selection ,Strt=) - the number after ,Strt= ends at a comma, so ,Strt= cannot be the "
         "last option: e.g. Input,Strt=0,No=1"},
        {"Plc1.txt Input,No=2,Real,Strt=$10",
         "not an integer: '$10 ' (selection ,Strt=) - the number after ,Strt= ends at a comma, so ,Strt= cannot be "
         "the last option: e.g. Input,Strt=$10,No=2,Real"},
        // ,Group= before other options takes them in.
        {"Plc1.txt OverView,Group=40,No=2",
         "not an integer: '40,No=2' (selection ,Group=) - the number after ,Group= ends at the blank, so ,Group= must "
         "be the last option: write OverView,Group=40"},
        {"Plc1.txt OverView,Strt=4,Group=40,State",
         "not an integer: '40,State' (selection ,Group=) - the number after ,Group= ends at the blank, so ,Group= "
         "must be the last option: write OverView,State,Group=40"},
        // A blank inside the selection cuts it short.
        {"Plc1.txt Input,Strt=0 ,No=2",
         "not an integer: '0 ' (selection ,Strt=) - a blank ends the selection: remove it and write "
         "Input,Strt=0,No=2"},
        {"Plc1.txt Input,No= 4",
         "not an integer: '' (selection ,No=) - a blank ends the selection: remove it and write Input,No=4"},
        {"Plc1.txt Input,Strt= 4,No=2 Profiler.Prf",
         "not an integer: ' ' (selection ,Strt=) - a blank ends the selection: remove it and write "
         "Input,Strt=4,No=2"},
        {"Plc1.txt DBase=5 ,Strt=0,No=2",
         "not an integer: '5 ' (selection DBase=) - a blank ends the selection: remove it and write "
         "DBase=5,Strt=0,No=2"},
        // DBase= runs to a comma, also past the end of its word.
        {"Plc1.txt DBase=5 Profiler.Prf",
         "not an integer: '5 Profiler.Prf' (selection DBase=) - the block number after DBase= ends at a comma: e.g. "
         "DBase=5,Strt=0,No=1"},
        {"Plc-DBase=3.txt Input,No=2",
         "not an integer: '3.txt Input' (selection DBase=) - DBase= counts wherever it stands, also in "
         "Plc-DBase=3.txt: rename or remove that word"},
        // No number at all.
        {"Plc1.txt Input,No=eight",
         "not an integer: 'eight' (selection ,No=) - write a whole number after ,No= (decimal, or hexadecimal after $ "
         "or 0x), e.g. ,No=8"},
        {"Plc1.txt Input,Strt=1O,No=2",
         "not an integer: '1O' (selection ,Strt=) - write a whole number after ,Strt= (decimal, or hexadecimal after "
         "$ or 0x), e.g. ,Strt=0"},
        {"Plc1.txt OverView,Group=",
         "not an integer: '' (selection ,Group=) - write a whole number after ,Group= (decimal, or hexadecimal after "
         "$ or 0x), e.g. ,Group=0"},
        {"Plc1.txt DBase=,No=2",
         "not an integer: '' (selection DBase=) - write a whole number after DBase= (decimal, or hexadecimal after $ "
         "or 0x), e.g. DBase=1"},
        {"Plc1.txt Input,Strt=x",
         "not an integer: 'x ' (selection ,Strt=) - write a whole number after ,Strt= (decimal, or hexadecimal after "
         "$ or 0x), e.g. ,Strt=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            selection::interpret_selection(c.line);
            ADD_FAILURE() << "no failure";
        } catch (const ParseFailure& failure) {
            // Compares what(), the whole message with its hint.
            EXPECT_EQ(std::string(failure.what()), c.failure);
        }
    }
}

// As these cases show, a note opened by ' (' or ' #' is cut off, a leading Profiler.Prf is swapped
// for the label, a line opening with '(' gives an empty result, and the result is capped at 100
// characters: 'L' plus 99 of the 150 'r's.
TEST(DisplayForm, Table) {
    const std::string rest(150, 'r');
    struct Case {
        std::string line, label, expected;
    } cases[] = {
        {"Plc1.txt Input,Strt=0,No=8 Profiler.Prf", "any", "Plc1.txt Input,Strt=0,No=8 Profiler.Prf"},
        {"Profiler.Prf Input,Strt=0,No=4 #hall (A)", "Boiler.txt", "Boiler.txt Input,Strt=0,No=4"},
        {"(Par1) Input,No=4 Profiler.Prf", "any", ""},
        {"Plc1.txt Input (hall 2)", "any", "Plc1.txt Input"},
        {"Plc1.txt Input (a #b", "any", "Plc1.txt Input"},
        {"Plc1.txt Input#x", "any", "Plc1.txt Input#x"},
        {"Profiler.Prf Input", "", " Input"},
        {"Profiler.Prf" + rest, "L", "L" + std::string(99, 'r')},
        {"", "any", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(selection::display_form(c.line, c.label), c.expected);
    }
}

// The area token runs from the second word to the first comma, with Merkers shortened to Merker
// but Merkers2 kept; with no comma it is empty, and a comma in a later word stretches it across
// blanks.
TEST(AreaToken, Table) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"Plc1.txt Input,Strt=0,No=8", "Input"},
        {"Plc1.txt DBase=10,Strt=20,No=4", "DBase=10"},
        {"Plc1.txt Merkers,Strt=0,No=2", "Merker"},
        {"Plc1.txt Merker,Strt=0,No=2", "Merker"},
        {"Plc1.txt Merkers2,No=1", "Merkers2"},
        {"Plc1.txt OverView,Group=40", "OverView"},
        {"Plc1.txt Input", ""},
        // The comma may stand in a later word: the token then spans blanks.
        {"Plc1.txt Input Profiler.Prf x,y", "Input Profiler.Prf x"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(selection::area_token(c.line), c.expected);
    }
}

}  // namespace
