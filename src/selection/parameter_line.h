// The command-line interface: the first five arguments joined into one line,
// and what that line selects.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plc/areas.h"
#include "text/failure.h"
#include "values/value_types.h"

namespace selection {

inline constexpr int parameter_arguments = 5;

// The most words one run reads.
inline constexpr std::int32_t max_word_count = 32;

// The words the line is searched for, besides the area keywords (plc::areas)
// and the type names (values::value_types). The options with a number are
// looked for in the selection token alone, each introduced by its comma.
inline constexpr std::string_view start_option = ",Strt=";
inline constexpr std::string_view count_option = ",No=";
inline constexpr std::string_view group_option = ",Group=";
inline constexpr std::string_view state_option = ",State";
inline constexpr std::string_view overview_word = "OverView";     // anywhere
inline constexpr std::string_view merkers_word = "Merkers";       // the area token that reads as "Merker"
inline constexpr std::string_view trace_switch = "Profiler.Prf";  // anywhere
// The selection that reads the profile's address lines instead of an area:
// only where the selection starts with it.
inline constexpr std::string_view lines_word = "Lines";
inline constexpr std::string_view tag_option = ",Tag=";  // after "Lines": only the lines with that tag
// An option as it stands between the commas of the selection: ",Strt=" as
// "Strt=".
constexpr std::string_view without_comma(std::string_view option) { return option.substr(1); }

// What the parameter line selects; fixed once the line is interpreted.
struct Selection {
    std::string parameter_line;  // for the trace and the messages; nothing below the run reads it
    // The area whose word lines the profile gives names from: the last of
    // the area keywords anywhere in the line; none without one, and none in
    // an overview group (which collects inputs, outputs and merkers).
    std::optional<plc::Area> named_area;
    std::int32_t data_block = 0;
    std::string selection_token;  // the second word and one blank
    std::int32_t start_address = 0;
    std::int32_t word_count = 0;
    std::string area_token;  // the text after the first blank up to the first comma

    // The line speaks of an overview in three ways, each with its own effect.
    bool collects_group = false;   // ",Group=" and "OverView": names of all three areas at the group address
    bool walks_overview = false;   // area token "OverView": one word of each of the first three areas
    bool names_sps_words = false;  // "OverView" anywhere: the closing text speaks of "SPS-Words"

    std::vector<plc::Area> walked;                   // the areas whose words the run shows, in walking order
    std::optional<values::ValueType> type_override;  // ",Real" and the like: every word read as that type

    // "Lines": every address line of the profile, from any area, one channel
    // each; with ",Tag=" only the lines that carry the tag. No area is walked.
    bool reads_lines = false;
    std::string tag;         // empty: every line
    bool tag_given = false;  // ",Tag=" stands in the selection, also without a name

    bool asks_run_state = false;  // ",State" after the area word: the CPU's run state as a last channel
    bool traced = false;          // "Profiler.Prf" anywhere
};

std::string join_parameter_line(const std::vector<std::string>& arguments);

// A number of the selection that does not parse.
class SelectionNumberFailure : public ParseFailure {
public:
    SelectionNumberFailure(const std::string& value, std::string_view option)
        : ParseFailure(value, "selection " + std::string(option)), option_(option) {}
    // One of the options above, or the data block's keyword.
    std::string_view option() const { return option_; }

private:
    std::string_view option_;
};

// Throws SelectionNumberFailure on a number that does not parse
// (selection_hints.h adds what to write instead).
Selection interpret_parameter_line(std::string parameter_line);

// The second word of the line and one blank; the first word and one blank
// when the line is a single word.
std::string selection_token(std::string_view parameter_line);

// The words of a selection token between its commas, its closing blank left
// out: the area word first, then the options without their commas.
std::vector<std::string> selection_words(std::string_view selection_token);

// The parameter line as the trace shows it: comments cut off, a leading
// trace switch replaced by the profile label.
std::string display_form(std::string_view parameter_line, std::string_view profile_label);

// The text after the first blank up to the first comma; "Merkers" reads "Merker".
std::string area_token(std::string_view parameter_line);

// Whether ",State" stands after the first blank, followed by a comma, a blank
// or the line's end.
bool asks_run_state(std::string_view parameter_line);

// Whether the selection (the second word and one blank) starts with "Lines",
// followed by a comma or its end.
bool reads_lines(std::string_view selection_token);

// The type override of the parameter line, if it has one.
std::optional<values::ValueType> override_type(std::string_view parameter_line);

}  // namespace selection
