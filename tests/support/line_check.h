// The frame of the line formats' readers: UTF-8 text of lines that each end
// in LF, read one by one.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "support/utf8_check.h"

// Empty when the text is UTF-8, not empty, ends in LF and read(line) throws
// for none of its lines; otherwise what is wrong, and for a line "line N: "
// with what read threw and the line.
template <typename Read>
std::string line_problem(std::string_view text, Read read) {
    if (std::string problem = utf8_problem(text); !problem.empty()) return problem;
    if (text.empty()) return "no line";
    if (!text.ends_with('\n')) return "the last line has no line end";
    std::size_t number = 0;
    while (!text.empty()) {
        ++number;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 1);
        try {
            read(line);
        } catch (const std::exception& e) {
            return "line " + std::to_string(number) + ": " + e.what() + ": " + std::string(line);
        }
    }
    return "";
}
