// The command-line interface: the first five arguments joined into one line,
// and what that line selects.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace run {

inline constexpr int parameter_arguments = 5;

// What the parameter line selects; fixed once the line is interpreted.
struct Selection {
    std::string parameter_line;
    std::string area_prefix = "* xxx";  // of the profile's word lines to collect
    std::int32_t data_block = 0;
    std::string selection_token;  // the second word and one blank
    std::int32_t start_address = 0;
    std::int32_t word_count = 0;
    std::string area_token;  // the text after the first blank up to the first comma

    // The line speaks of an overview in three ways, each with its own effect:
    // ",Group=" together with "OverView" collects the overview's word lines at
    // the group address; the area token "OverView" walks one word of each of
    // the first three areas; "OverView" anywhere names the closing text's
    // words "SPS-Words".
    bool overview = false;
    bool overview_walk = false;
    bool overview_text = false;

    // The areas whose words the run shows, by the area token.
    bool walks_inputs = false, walks_outputs = false, walks_merkers = false, walks_data_block = false;
    bool walks_an_area() const { return walks_inputs || walks_outputs || walks_merkers || walks_data_block; }

    bool traced = false;  // "Profiler.Prf" anywhere
};

std::string join_parameter_line(const std::vector<std::string>& arguments);

// Throws ParseFailure on a number that does not parse.
Selection interpret_parameter_line(std::string parameter_line);

// The parameter line as the trace shows it: comments cut off, a leading
// trace switch replaced by the profile label.
std::string display_form(std::string_view parameter_line, std::string_view profile_label);

// The text after the first blank up to the first comma; "Merkers" reads "Merker".
std::string area_token(std::string_view parameter_line);

}  // namespace run
