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
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        std::string_view rest = bytes.substr(0, lf);
        bytes.remove_prefix(lf == std::string_view::npos ? bytes.size() : lf + 1);
        line.clear();
        // The line's bytes in runs between the CRs, up to a Ctrl-Z.
        for (;;) {
            std::size_t run = 0;
            while (run < rest.size() && rest[run] != '\r' && rest[run] != ctrl_z) ++run;
            line.append(rest.substr(0, run));
            if (run == rest.size()) break;
            if (rest[run] == ctrl_z) {
                if (line.empty()) return;
                break;
            }
            rest.remove_prefix(run + 1);
        }
        on_line(static_cast<const std::string&>(line));
    }
}

}  // namespace text
