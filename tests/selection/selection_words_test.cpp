// Words of the selection that no option matches: each is named with the known
// word it most resembles, and nothing a working selection uses is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "selection/parameter_line.h"
#include "selection/selection_words.h"
#include "values/value_types.h"

namespace {

using Warnings = std::vector<std::string>;

Warnings warnings_for(const std::string& line) {
    return selection::stray_word_warnings(selection::interpret_parameter_line(line));
}

const std::string every_option =
    "the options are ,Strt=, ,No=, ,Group=, ,State, ,Int, ,Bcd, ,Word, ,DInt, ,DWord, ,Real, ,LInt, ,ULInt, ,LReal";

TEST(StraySelectionWords, NamedWithWhatTheyResemble) {
    struct Case {
        const char* line;
        Warnings warnings;
    } cases[] = {
        {"Plc1.txt Input,Start=20,No=2",
         {",Start=20 is no option of the selection and is left out: did you mean ,Strt=20?"}},
        {"Plc1.txt Input,Strt=0,No=2,real",
         {",real is no option of the selection and is left out: did you mean ,Real?"}},
        {"Plc1.txt Input,Nr=2", {",Nr=2 is no option of the selection and is left out: did you mean ,No=2?"}},
        {"Plc1.txt OverView,Grp=40",
         {",Grp=40 is no option of the selection and is left out: did you mean ,Group=40?"}},
        // A value written without its "=" is carried over.
        {"Plc1.txt Input,Strt4,No=1,Int16",
         {",Strt4 is no option of the selection and is left out: did you mean ,Strt=4?",
          ",Int16 is no option of the selection and is left out: did you mean ,Int?"}},
        // As close to ,Strt= as to ,State: the one that, like the word, takes no value.
        {"Plc1.txt Input,No=2,Stat", {",Stat is no option of the selection and is left out: did you mean ,State?"}},
        {"Plc1.txt Input,No=2,State=1",
         {",State=1 is no option of the selection and is left out: did you mean ,State?"}},
        // Nothing close: no guess, the options instead.
        {"Plc1.txt Input,No=2,Count=4", {",Count=4 is no option of the selection and is left out; " + every_option}},
        {"Plc1.txt Input,No=2,Ix", {",Ix is no option of the selection and is left out; " + every_option}},
        // The area word.
        {"Plc1.txt Inptu,No=2", {"Inptu is no area word: did you mean Input?"}},
        {"Plc1.txt input,No=2", {"input is no area word: did you mean Input?"}},
        {"Plc1.txt overview,Group=4", {"overview is no area word: did you mean OverView?"}},
        {"Plc1.txt DBase10,Strt=0,No=2", {"DBase10 is no area word: did you mean DBase=10?"}},
        {"Plc1.txt lines", {"lines is no area word: did you mean Lines?"}},
        {"Plc1.txt Line", {"Line is no area word: did you mean Lines?"}},
        // A profile name with a blank: its second word stands where the area word belongs.
        {"My Plant.txt Input,No=2",
         {"Plant.txt is no area word; the area words are Input, Output, Merker, DBase=n, Merkers, OverView, Lines"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(warnings_for(c.line), c.warnings);
    }
}

TEST(StraySelectionWords, NoneInWhatASelectionUses) {
    std::string every_type = "Plc1.txt Input,No=1";
    for (const values::ValueTypeRow& row : values::value_types) every_type.append(",").append(row.name);
    const std::string lines[] = {
        "Plc1.txt Input,Strt=0,No=8",
        "Plc1.txt Output,Strt=10,No=40 Profiler.Prf",
        "Plc1.txt DBase=12,Strt=0,No=4,Bcd",
        "Profiler.Prf Merkers,Strt=100,No=6",
        "Plc1.txt Merker,Strt=0,No=2",
        "Plc1.txt OverView,Group=40",
        "Plc1.txt OverView,State,Group=40",
        "Plc1.txt Input",
        "Merkerliste.txt Input,No=4",
        "Plc1.txt Input,No=$10",
        "Plc1.txt DBase=7,Group=40 OverView",
        "Plc1.txt Input,Strt=2,No=3,Group=10",
        every_type,
        "Plc1.txt Input,Strt=0,No=2,State",
        // Keywords the whole line is searched for have their effect here too.
        "Plc1.txt Input,Output",
        "Plc1.txt Input,No=2,Merkers",
        "Plc1.txt Input,No=1,Profiler.Prf",
        "Plc1.txt Input,No=1,OverView",
        // Empty words between commas.
        "Plc1.txt Input,,No=2,",
        // Words after a blank: notes, comments and further arguments.
        "Plc1.txt Input,No=2 #hall,real (A,Strt)",
        "Plc1.txt Input,No=2 ,real Profiler.Prf",
        // A line of one word: the profile's name, whatever it holds.
        "Input,Strt=2,No=3,Nonsense",
        "Plc1.txt",
    };
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        EXPECT_EQ(warnings_for(line), Warnings{});
    }
}

}  // namespace
