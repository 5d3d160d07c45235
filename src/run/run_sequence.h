// One sensor run, from the arguments to the end of the document.
#pragma once

#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include "report/output_format.h"
#include "report/trace_log.h"

namespace run {

// Every run ends within this time, whatever the controller does: PRTG stops
// waiting for an EXE sensor after 60 s by default and then shows nothing.
inline constexpr std::chrono::seconds run_time_limit{30};

// Settings fixed before the run starts.
struct StartUp {
    std::string program = "brimtoquel";  // names it in help and on standard error
    report::Flavour flavour = report::Flavour::Xml;
    std::string base_directory;
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
    std::chrono::seconds time_limit = run_time_limit;  // what the deadline is, counted from the start
    unsigned retry_pause_ms = 2000;
};

// What the run has gathered so far; the failure exit writes out what is there.
struct Results {
    report::Document document;
    report::TraceLog trace;
};

// Renders the run's document in the program's format and writes it out.
// Throws IoFailure when standard output cannot take it.
void write_document(const StartUp& startup, Results& results);

// Runs the whole sequence; returns the exit code of an orderly end (0).
// Throws ParseFailure or IoFailure for the failure exit.
int run_sensor(const StartUp& startup, Results& results, const std::vector<std::string>& arguments);

// The failure exit: the document ends with the failure and goes out, the
// report goes to standard error. Returns the exit code (1).
int failure_exit(const StartUp& startup, Results& results, const std::exception& failure);

}  // namespace run
