// The settings fixed before a run starts.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "formats/output_format.h"

namespace run {

struct StartUp {
    std::string program = "brimtoquel";  // names it in help and on standard error
    std::string_view format = "prtg";    // of the format registry
    std::string base_directory;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::chrono::seconds time_limit = formats::run_time_limit;  // what the deadline is, counted from the start
    unsigned retry_pause_ms = 2000;
};

// The program's format.
const formats::OutputFormat& output_format(const StartUp& startup);

}  // namespace run
