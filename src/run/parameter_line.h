// The command-line interface: the first five arguments joined into one line,
// and what that line selects.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct RunState;

inline constexpr int parameter_arguments = 5;

std::string join_parameter_line(const std::vector<std::string>& arguments);

// Sets area prefix, data-block number, selection token, start address, word
// count and overview mode. Throws ParseFailure on a number that does not parse.
void interpret_parameter_line(RunState& run);

// The parameter line as the trace shows it: comments cut off, a leading
// trace switch replaced by the profile label.
std::string display_form(std::string_view parameter_line, std::string_view profile_label);

// The text after the first blank up to the first comma; "Merkers" reads "Merker".
std::string area_token(std::string_view parameter_line);
