// The arguments that are no parameter line: help and version for every
// program, the format and the output file anywhere among the arguments, and
// the options a format that takes them (the monitoring plugin's) reads
// before the profile name: -h, -V, -t SECONDS.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "document/document.h"

namespace settings {

inline constexpr std::array<std::string_view, 2> help_options{"--help", "-h"};
inline constexpr std::array<std::string_view, 2> version_options{"--version", "-V"};
inline constexpr std::array<std::string_view, 2> timeout_options{"-t", "--timeout"};
// What Windows programs are asked for help with; a sensor takes it alone.
inline constexpr std::string_view windows_help_option = "/?";

// Each followed by its value, in the same argument.
inline constexpr std::string_view format_option = "--format=";
inline constexpr std::string_view output_option = "--output=";

enum class Request { Run, Help, Version };

// A sensor's arguments ask for help or the version when they are one of those
// options alone.
Request lone_request(const std::vector<std::string>& arguments);

struct OutputOptions {
    std::string_view format;  // a name of the format registry; empty: none given
    std::string file;         // empty: none given
};

// The names of the format registry, in its order: "prtg, statistic, ...".
std::string format_names();

// Takes --format=NAME and --output=FILE out of arguments, wherever they
// stand, before or after the parameter line's words; of one given twice the
// last counts. An unknown name, a missing file, or either option without its
// "=", writes the error into doc and returns false: the run is over.
bool take_output_options(std::vector<std::string>& arguments, OutputOptions& options, document::Document& doc);

// Takes the options from the front of arguments: -t into time_limit, when it
// is shorter. For help, version and a bad option, writes the document and
// returns false: the run is over.
bool take_options(std::vector<std::string>& arguments, std::chrono::seconds& time_limit, document::Document& doc,
                  std::string_view program);

}  // namespace settings
