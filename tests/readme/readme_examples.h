// The examples of README.md that the test command runs: every fenced block
// with the info string "console" is a shell session, each "$ " line a command
// and the lines up to the next command what it prints.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace readme {

struct Command {
    int line = 0;  // in README.md, from 1
    std::string text;
    std::vector<std::string> output;  // as the README shows them, without line ends
};

struct Session {
    int line = 0;  // of the opening fence
    std::vector<Command> commands;
};

// Every console block, in order. A block with output before its first
// command, without a command or without its closing fence, and a "$ " line in
// a block that is no console block (a session the test would not run), throw
// std::runtime_error naming the line.
std::vector<Session> sessions(std::string_view markdown);

// The line end of what the command prints: CR LF for the sensor programs and
// their trace log, LF for everything else (the monitoring plugin, the shell);
// with --format= that format's.
std::string_view line_end(std::string_view command);

// What the README's lines stand for: each line followed by the line end.
std::string expected_output(const Command& command);

// The trace's clock times ("07:04:09 SPS ..." and "PDU Date/Time: 14.12.26
// 07:04") as "hh:mm:ss" and "DD.MM.YY hh:mm", so that a README trace matches
// a run at any time.
std::string without_clock(std::string text);

// A profile with its controller address replaced ("IP-Addr....: from" lines only).
std::string with_address(std::string profile, std::string_view from, std::string_view to);

// Every occurrence of from replaced by to.
std::string replaced(std::string text, std::string_view from, std::string_view to);

// One shell script for a session: the PATH first, then each command followed
// by a separator byte (0x1E) on standard output, keeping the command's exit
// status for the next one ("echo $?").
std::string shell_script(const Session& session, std::string_view program_dir);
inline constexpr char separator = '\x1e';

}  // namespace readme
