#include "report/usage.h"

#include <string>

#include "platform/platform.h"

namespace report {

namespace {

void lines(Document& doc, std::initializer_list<std::string> texts) {
    for (const std::string& text : texts) plain_line(doc, text);
}

// What every program reads from its parameters.
void selection_lines(Document& doc) {
    lines(doc, {
                   "Reads up to 32 words of one memory area of a Siemens S7 controller or LOGO!",
                   "module named in PROFILE and prints one channel per word.",
                   "",
                   "SELECTION: an area word followed directly by its options:",
                   "  Input, Output, Merker or DBase=n (data block n)  with ,Strt=ADDRESS,No=COUNT",
                   "  OverView,Group=ADDRESS  one word each of inputs, outputs and merkers",
                   "  ,Int ,Bcd ,Word ,DInt ,DWord ,Real ,LInt ,ULInt ,LReal   read every word as",
                   "                          that type (16-bit signed, BCD, 16-bit unsigned,",
                   "                          32-bit signed or unsigned, 32-bit float, 64-bit",
                   "                          signed or unsigned, 64-bit float), whatever the",
                   "                          profile says",
                   "Profiler.Prf anywhere writes the trace log Profiler.Trc in the working directory.",
                   "Merker reads take at most 4 words (8 bytes); a larger No= reads 4.",
                   "",
                   "PROFILE: the controller's address, rack and slot, and a name for each word:",
                   "see the section \"The profile\" of README.md (beside the programs in the",
                   "Windows package, in /usr/share/doc/brimtoquel on Linux).",
                   "",
               });
}

}  // namespace

void usage(Document& doc, std::string_view program) {
    const std::string p(program);
    lines(doc, {"usage: " + p + " PROFILE SELECTION [Profiler.Prf] [,TYPE] [# comment]",
                "       " + p + " --help | --version", ""});
    selection_lines(doc);
    lines(doc, {
                   "Programs: brimtoquel (PRTG XML), brimtoquel-statistic (Message./Statistic.",
                   "lines), brimtoquel-context (ConText. lines), check_brimtoquel (monitoring",
                   "plugin).",
                   "Channels: brimtoquel-statistic shows at most 10, brimtoquel at most 50; the",
                   "trace log says how many were left out.",
                   "PROFILE is looked for in the working directory unless it is an absolute path.",
                   "",
                   "Exit codes: 0 when the run ends in order, also with an error in its output;",
                   "1 when a value does not parse or a file cannot be read or written (the",
                   "report then also goes to standard error).",
               });
}

void plugin_usage(Document& doc, std::string_view program) {
    const std::string p(program);
    lines(doc, {"usage: " + p + " [-t SECONDS] PROFILE SELECTION [Profiler.Prf] [,TYPE]",
                "       " + p + " -h | --help | -V | --version", ""});
    selection_lines(doc);
    lines(doc, {
                   "  -t, --timeout SECONDS  end the run within SECONDS (1 to 30; default 30)",
                   "",
                   "Prints 'S7 OK', 'S7 WARNING', 'S7 CRITICAL' or 'S7 UNKNOWN' with the values",
                   "as performance data; the warn and error limits come from the profile.",
                   "PROFILE is looked for in the working directory unless it is an absolute path.",
                   "",
                   "Exit codes: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN (the controller could not",
                   "be read, or help and version).",
               });
}

void version(Document& doc, std::string_view program, std::string_view number, std::string_view date) {
    plain_line(doc, std::string(program) + " " + std::string(number) + " (" + std::string(date) + ")");
}

void diagnostic(std::string_view program, std::string_view text) {
    // CR LF like every other line the program writes, on every platform.
    const std::string line = std::string(program) + ": " + std::string(text) + "\r\n";
    platform::write_stderr(line.data(), line.size());
}

}  // namespace report
