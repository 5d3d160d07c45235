// What a person running a program by hand reads on standard error.
#pragma once

#include <string_view>

namespace messages {

// One line on standard error: "program: text" and the line end.
void diagnostic(std::string_view program, std::string_view text, std::string_view line_end);

}  // namespace messages
