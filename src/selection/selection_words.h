// Words of the selection that the parameter line's interpretation does not
// know: the run reads as if they were not there, so a person is told which
// known word each one resembles.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "selection/parameter_line.h"

namespace selection {

struct StrayWord {
    std::string word;        // as written, an option with its comma: ",Start=20"
    std::string resembles;   // the known word it most resembles, written as it would be: ",Strt=20"; empty for none
    bool area_word = false;  // the word before the first comma, which names the area
};

// The stray words of the selection token, in their order. A line of one word
// has none: that word is the profile's name. Options that have an effect
// wherever they stand (an area keyword, "OverView", the trace switch) are
// never stray.
std::vector<StrayWord> stray_selection_words(const Selection& selection);

// One warning text for each stray word, naming the word it resembles.
std::vector<std::string> stray_word_warnings(const Selection& selection);

// The known words, as a person writes them.
std::vector<std::string> known_area_words();
std::vector<std::string> known_options();

}  // namespace selection
