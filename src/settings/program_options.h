// The arguments that are no parameter line: help and version for every
// program, and the options a format that takes them (the monitoring
// plugin's) reads before the profile name: -h, -V, -t SECONDS.
#pragma once

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"

namespace settings {

inline constexpr std::array<std::string_view, 2> help_options{"--help", "-h"};
inline constexpr std::array<std::string_view, 2> version_options{"--version", "-V"};
inline constexpr std::array<std::string_view, 2> timeout_options{"-t", "--timeout"};
// What Windows programs are asked for help with; a sensor takes it alone.
inline constexpr std::string_view windows_help_option = "/?";

enum class Request { Run, Help, Version };

// A sensor's arguments ask for help or the version when they are one of those
// options alone.
Request lone_request(const std::vector<std::string>& arguments);

// Takes the options from the front of arguments: -t into time_limit, when it
// is shorter. For help, version and a bad option, writes the document and
// returns false: the run is over.
bool take_options(std::vector<std::string>& arguments, std::chrono::seconds& time_limit, formats::Document& doc,
                  std::string_view program);

}  // namespace settings
