// The settings fixed before a run starts.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "formats/output_format.h"
#include "settings/time_limits.h"

namespace run {

struct StartUp {
    std::string program = "brimtoquel";  // names it in help and on standard error
    std::string_view format = "prtg";    // the program's own, of the format registry
    // --format=: the format the document is written in instead; empty: none.
    std::string_view chosen_format;
    std::string output_file;  // --output=: the file the document goes to; empty: standard output
    std::string base_directory;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::chrono::seconds time_limit = settings::run_time_limit;  // what the deadline is, counted from the start
    unsigned retry_pause_ms = 2000;
};

// The format the document is written in: the chosen one, else the program's.
const formats::OutputFormat& output_format(const StartUp& startup);
// The program's own format, whose options (-t) and help the program takes
// whatever format it writes.
const formats::OutputFormat& program_format(const StartUp& startup);

}  // namespace run
