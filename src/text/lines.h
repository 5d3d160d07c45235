// Line-wise reading of a text file's bytes.
#pragma once

#include <string>
#include <string_view>

namespace text {

// Calls on_line with each line: a line ends at LF or CR LF, a CR elsewhere is
// dropped, Ctrl-Z at the start of a line ends the text and inside a line ends
// that line. The last line needs no line end.
template <typename OnLine>
void for_each_line(std::string_view bytes, OnLine on_line) {
    constexpr char ctrl_z = 26;
    std::string line;
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        line.clear();
        while (i < n) {
            const char c = bytes[i++];
            if (c == '\n') break;
            if (c == '\r') continue;
            if (c == ctrl_z) {
                if (line.empty()) return;
                while (i < n && bytes[i] != '\n') ++i;
                if (i < n) ++i;
                break;
            }
            line += c;
        }
        on_line(static_cast<const std::string&>(line));
    }
}

}  // namespace text
