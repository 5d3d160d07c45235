// One sensor run, from the arguments to the end of the document.
#pragma once

#include <string>
#include <vector>

struct RunState;

// Runs the whole sequence; returns the exit code of an orderly end (0).
// Throws ParseFailure or IoFailure for the failure exit.
int run_sensor(RunState& run, const std::vector<std::string>& arguments);

// The failure exit: what the run wrote goes out, the report to standard
// error. Returns the exit code (1).
int failure_exit(RunState& run, const char* program, const std::exception& failure);
