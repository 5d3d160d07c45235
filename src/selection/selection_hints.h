// What to write instead of a number of the selection that does not parse.
#pragma once

#include <string>
#include <string_view>

#include "selection/parameter_line.h"

namespace selection {

// The parameter line interpreted; a number that does not parse throws
// ParseFailure with the hint that says what to write instead.
Selection interpret_selection(const std::string& parameter_line);

// option: the option whose number it is (",Strt=", ",No=", ",Group=", or
// "DBase=", which the whole line is searched for); value: the text that did
// not parse. The hint names the option's bounds where the number ran past
// them, a whole number otherwise.
std::string selection_number_hint(std::string_view option, std::string_view value, std::string_view parameter_line);

}  // namespace selection
