// One sensor run, from the arguments to the end of the document.
#pragma once

#include <exception>
#include <string>
#include <vector>

#include "run/results.h"
#include "run/startup.h"

namespace run {

// Renders the run's document in the program's format and writes it out.
// Throws IoFailure when standard output cannot take it.
void write_document(const StartUp& startup, Results& results);

// Takes --format= and --output= out of arguments, wherever they stand, into
// startup. False when one is wrong: the document then holds the error, in
// the program's own format, and the run is over.
bool choose_output(StartUp& startup, Results& results, std::vector<std::string>& arguments);

// Runs the whole sequence; returns the exit code of an orderly end (0).
// Throws ParseFailure or IoFailure for the failure exit.
int run_sensor(const StartUp& startup, Results& results, const std::vector<std::string>& arguments);

// The failure exit: the document ends with the failure and goes out, the
// failure's text goes to standard error. Returns the exit code (1).
int failure_exit(const StartUp& startup, Results& results, const std::exception& failure);

}  // namespace run
