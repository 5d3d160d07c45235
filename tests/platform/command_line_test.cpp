// Splitting of a raw command line (as Windows hands it over) into arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"

namespace {

// One raw command line and the arguments it must yield.
struct Case {
    const char* what;
    std::string raw;  // including the program's own name
    // Expected after the program's name is dropped, even when that name is quoted and holds
    // blanks.
    std::vector<std::string> arguments;
};

// Quotes switch blanks and control bytes between separating and belonging. A pair of quotes adds
// nothing, so an argument made only of "" vanishes, while quoted blanks survive. Each byte from 1
// to 32 separates, but bytes above 127 do not. A backslash is kept as it stands. An unclosed quote
// runs to the end. A lone final quote adds no argument.
const std::vector<Case> cases = {
    {"plain words", "brimtoquel.exe Boiler.Prf Input,Strt=0,No=8", {"Boiler.Prf", "Input,Strt=0,No=8"}},
    {"only the program", "brimtoquel.exe", {}},
    {"empty line", "", {}},
    {"quoted program path with blanks is dropped whole",
     R"("C:\Program Files (x86)\PRTG Network Monitor\Custom Sensors\EXEXML\brimtoquel.exe" Boiler.Prf Input)",
     {"Boiler.Prf", "Input"}},
    {"quoted profile name with blanks", R"(prog "Boiler House.Prf" Input,No=2)", {"Boiler House.Prf", "Input,No=2"}},
    {"empty quoted argument does not shift later ones",
     R"(prog "" Boiler.Prf "" Input,No=2 "")",
     {"Boiler.Prf", "Input,No=2"}},
    {"several empty pairs in a row", R"(prog """" "" "" a)", {"a"}},
    {"empty pair directly before a word", R"(prog ""a """b c")", {"a", "b c"}},
    {"empty pair inside a word adds nothing", R"(prog a""b)", {"ab"}},
    {"blank-only quoted argument is kept", R"(prog a "   " b)", {"a", "   ", "b"}},
    {"quoted blanks around a word are kept", R"(prog " Boiler.Prf " x)", {" Boiler.Prf ", "x"}},
    {"single double quote at the very end ends the list", "prog a b \"", {"a", "b"}},
    {"single double quote alone", "prog \"", {}},
    {"tab separates", "prog\ta\tb", {"a", "b"}},
    {"control characters separate",
     "prog a\x01"
     "b\x1f"
     "c\r\nd",
     {"a", "b", "c", "d"}},
    {"a run of separators counts as one", "prog  \t a \t\x02  b   ", {"a", "b"}},
    {"separators inside quotes belong to the argument",
     "prog \"a\tb\x01"
     "c d\"",
     {"a\tb\x01"
      "c d"}},
    {"quoted and unquoted stretches in one word", R"(prog Boil"er Ho"use.Prf x"y"z)", {"Boiler House.Prf", "xyz"}},
    {"unbalanced quote runs to the end", R"(prog a "b c  d)", {"a", "b c  d"}},
    {"unbalanced quote inside a word", R"(prog a"b c)", {"ab c"}},
    {"backslash escapes nothing", R"(prog C:\dir\" x" a\"b c" d)", {R"(C:\dir\ x)", R"(a\b c)", "d"}},
    {"bytes above 127 are no separators",
     "prog Gr\xfc\xdf"
     "e.Prf \xa0x",
     {"Gr\xfc\xdf"
      "e.Prf",
      "\xa0x"}},
    {"more than five arguments are all returned", "prog 1 2 3 4 5 6 7", {"1", "2", "3", "4", "5", "6", "7"}},
};

// Each whole vector is compared, so both count and order of arguments matter.
TEST(SplitCommandLine, Table) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(platform::split_command_line(c.raw), c.arguments);
    }
}

}  // namespace
