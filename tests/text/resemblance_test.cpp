// How far one word is from another, as the guesses at a mistyped word of the
// selection measure it.
#include <gtest/gtest.h>

#include "text/resemblance.h"

namespace {

TEST(EditDistanceIgnoringCase, Table) {
    struct Case {
        const char* a;
        const char* b;
        int distance;
    } cases[] = {
        {"Strt", "Strt", 0},   {"real", "Real", 0},  // case does not count
        {"LREAL", "LReal", 0},                       //
        {"Start", "Strt", 1},                        // one letter too many
        {"Stt", "Strt", 1},                          // one too few
        {"Nr", "No", 1},                             // one other
        {"Inptu", "Input", 1},                       // two neighbours swapped
        {"Stat", "State", 1},  {"Grp", "Group", 2}, {"Count", "No", 4}, {"", "Int", 3}, {"Int", "", 3},
        {"", "", 0},           {"ab", "ba", 1},     {"abc", "ca", 3},  // a swap is of neighbours as written: a and c
                                                                       // are not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        EXPECT_EQ(text::edit_distance_ignoring_case(c.a, c.b), c.distance);
        EXPECT_EQ(text::edit_distance_ignoring_case(c.b, c.a), c.distance);
    }
}

}  // namespace
