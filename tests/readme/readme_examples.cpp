/*
 * Reads README.md's console blocks into sessions and prepares them for running and comparing.
 * sessions() cuts the text into lines with lines_of, finds fences with fence_of, and collects each
 * "$ " line as a command and the lines after it as that command's output. line_end and
 * expected_output rebuild the exact bytes a command should print. without_clock, with_address and
 * replaced adjust text on either side of the comparison. shell_script joins a session's commands
 * into one script that marks the end of each command's output with the separator byte.
 */
#include "readme/readme_examples.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <stdexcept>

#include "formats/format_registry.h"

namespace readme {

namespace {

// A default-built Fence means the line is no fence. indent counts the blanks before the backticks,
// and info is the text after them without trailing white space.
struct Fence {
    bool is_fence = false;
    std::size_t indent = 0;
    std::string info;
};

// A line of only blanks, or one whose first non-blank is not three backticks, is no fence. For
// example, "   ```console " gives indent 3 and info "console".
Fence fence_of(std::string_view line) {
    const std::size_t indent = line.find_first_not_of(' ');
    if (indent == std::string_view::npos || line.substr(indent, 3) != "```") return {};
    std::string info(line.substr(indent + 3));
    while (!info.empty() && std::isspace(static_cast<unsigned char>(info.back()))) info.pop_back();
    return {true, indent, info};
}

// The line without up to indent leading blanks (a block inside a list item).
std::string_view unindented(std::string_view line, std::size_t indent) {
    std::size_t n = 0;
    while (n < indent && n < line.size() && line[n] == ' ') ++n;
    return line.substr(n);
}

// Splits on LF only, so a CR stays at the end of its view. An empty text gives no lines, and a
// final LF adds no empty line, while "a\n\nb" gives "a", "" and "b". The views point into text, so
// the caller's text must outlive them.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// line is counted from 1, as in Command::line.
[[noreturn]] void fail(int line, const std::string& what) {
    throw std::runtime_error("README.md line " + std::to_string(line) + ": " + what);
}

bool digits(std::string_view text) {
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    // An empty text counts as no digits, so a missing field never matches a time.
    return !text.empty();
}

}  // namespace

std::vector<Session> sessions(std::string_view markdown) {
    std::vector<Session> found;
    const std::vector<std::string_view> lines = lines_of(markdown);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Fence open = fence_of(lines[i]);
        if (!open.is_fence) continue;
        const int open_line = static_cast<int>(i) + 1;
        Session session{open_line, {}};
        bool closed = false;
        // The inner loop advances the same i, so the outer loop goes on after the closing fence
        // and never reads a block's content as a new opening fence.
        for (++i; i < lines.size(); ++i) {
            const Fence close = fence_of(lines[i]);
            // Only a fence with no info string closes a block. A line like "```sh" inside a block
            // is taken as content.
            if (close.is_fence && close.info.empty()) {
                closed = true;
                break;
            }
            const std::string_view line = unindented(lines[i], open.indent);
            const int number = static_cast<int>(i) + 1;
            // A prompt line is checked in every block, not only in console blocks, so a command
            // the test would not run becomes an error instead of being passed over.
            if (line.substr(0, 2) == "$ ") {
                if (open.info != "console") fail(number, "a command in a block that is no console block");
                session.commands.push_back({number, std::string(line.substr(2)), {}});
            } else if (open.info == "console") {
                if (session.commands.empty()) fail(number, "output before the first command of a console block");
                // Empty lines are kept as empty output lines, so a blank line in the README's
                // output must also appear in the real output.
                session.commands.back().output.emplace_back(line);
            }
        }
        // This check also applies to blocks that are not console blocks, so an unclosed block of
        // any kind fails with its opening line.
        if (!closed) fail(open_line, "a block without its closing fence");
        if (open.info != "console") continue;
        if (session.commands.empty()) fail(open_line, "a console block without a command");
        found.push_back(std::move(session));
    }
    return found;
}

std::string_view line_end(std::string_view command) {
    const std::string_view first = command.substr(0, command.find(' '));
    const bool sensor = first == "brimtoquel" || first == "brimtoquel-statistic" || first == "brimtoquel-context";
    // A trace is any "cat" command whose text contains ".Trc" anywhere, for example "cat
    // Profiler.Trc".
    const bool trace = first == "cat" && command.find(".Trc") != std::string_view::npos;
    // --format= with a name of the registry gives that format's line end; an
    // unknown name is an error in the program's own format.
    const std::string_view option = "--format=";
    if (const std::size_t at = command.find(option); at != std::string_view::npos) {
        const std::string_view rest = command.substr(at + option.size());
        // The format name ends at the next blank or at the end of the command. For example,
        // "brimtoquel --format=json A.Prf" looks up "json", and the registry's line end for it
        // then replaces the program's own.
        if (const formats::OutputFormat* format = formats::find_format(rest.substr(0, rest.find(' '))))
            return format->settings().line_end;
    }
    return sensor || trace ? "\r\n" : "\n";
}

std::string expected_output(const Command& command) {
    std::string text;
    // Every line gets the line end, the last one too. A command without output lines expects an
    // empty string.
    for (const std::string& line : command.output) text += line + std::string(line_end(command.text));
    return text;
}

// Each replacement has the same length as the text it replaces (8 and 14 characters), so start and
// end, found before replacing, still point at the same line ends.
std::string without_clock(std::string text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        // "hh:mm:ss " at the start of a trace line.
        if (line.size() > 9 && digits(line.substr(0, 2)) && line[2] == ':' && digits(line.substr(3, 2)) &&
            line[5] == ':' && digits(line.substr(6, 2)) && line[8] == ' ')
            text.replace(start, 8, "hh:mm:ss");
        // "PDU Date/Time: DD.MM.YY hh:mm", the controller's clock.
        const std::string clock_label = "PDU Date/Time: ";
        const std::size_t at = std::string_view(text.data() + start, end - start).find(clock_label);
        if (at != std::string_view::npos) {
            const std::size_t from = start + at + clock_label.size();
            // value is at most the 14 characters before the line's LF, and a CR is counted as part
            // of the line. A shorter value such as "1.2.3" fails the size check and stays.
            const std::string_view value(text.data() + from, std::min<std::size_t>(14, end - from));
            if (value.size() == 14 && digits(value.substr(0, 2)) && value[2] == '.' && digits(value.substr(3, 2)) &&
                value[5] == '.' && digits(value.substr(6, 2)) && value[8] == ' ' && digits(value.substr(9, 2)) &&
                value[11] == ':' && digits(value.substr(12, 2)))
                text.replace(from, 14, "DD.MM.YY hh:mm");
        }
        start = end + 1;
    }
    return text;
}

std::string with_address(std::string profile, std::string_view from, std::string_view to) {
    const std::string key = "IP-Addr....: ";
    std::size_t start = 0;
    while (start < profile.size()) {
        std::size_t end = profile.find('\n', start);
        if (end == std::string::npos) end = profile.size();
        std::size_t value_end = end;
        if (value_end > start && profile[value_end - 1] == '\r') --value_end;
        if (profile.compare(start, key.size(), key) == 0 &&
            std::string_view(profile).substr(start + key.size(), value_end - start - key.size()) == from) {
            profile.replace(start + key.size(), from.size(), to);
            // The replacement can change the line's length, so end is searched again before moving
            // on to the next line.
            end = profile.find('\n', start);
            if (end == std::string::npos) end = profile.size();
        }
        start = end + 1;
    }
    return profile;
}

std::string replaced(std::string text, std::string_view from, std::string_view to) {
    // The search resumes after the inserted text, so a to that contains from is not replaced
    // again. For example, "a" replaced by "aa" in "a" gives "aa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string shell_script(const Session& session, std::string_view program_dir) {
    // program_dir is put first on the PATH, so the README's program names resolve to the files in
    // that directory before any others.
    std::string script = "PATH='" + std::string(program_dir) + "':\"$PATH\"\n";
    for (const Command& command : session.commands) {
        // On a line of its own: a command may end in a comment.
        script += command.text + "\n";
        // $? is saved before printf changes it and restored by the subshell exit. A following
        // "echo $?" therefore sees the status of the README command, while the separator byte
        // marks where that command's output ends.
        script += "brimtoquel_status=$?; printf '\\036'; (exit $brimtoquel_status)\n";
    }
    return script;
}

}  // namespace readme
