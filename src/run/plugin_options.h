// The options a monitoring plugin takes before its profile name:
// -h/--help, -V/--version, -t/--timeout SECONDS.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "report/document.h"
#include "run/run_sequence.h"

namespace run {

// Plugins are killed by their monitor after its own time-out; a plugin run
// may be given a shorter limit than the sensors' run time limit, not a longer one.
inline constexpr int min_timeout_seconds = 1;

// Takes the options from the front of arguments into startup (a shorter run
// time limit) or, for help, version and a bad option, writes the document and
// returns false: the run is over.
bool take_plugin_options(StartUp& startup, std::vector<std::string>& arguments, report::Document& doc);

}  // namespace run
