// Every fixed text the run reports, in one place: the run-ending errors with
// their codes, the call labels and the texts put in place of Snap7's.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace report::messages {

std::string profile_missing(std::string_view path);  // Error 1006
inline constexpr std::string_view profile_invalid = "Error 1007: Profile Parameters invalid...";
inline constexpr std::string_view clock_failed = "Error 1008: SPS Date/Time failed...";
inline constexpr std::string_view trace_file_failed = "* Trace-File failed...";

// Labels of the calls whose failure reaches the document.
inline constexpr std::string_view unit_connection = "Unit Connection";
inline constexpr std::string_view multiread_vars = "Multiread Vars";

// What a failed call reports in place of Snap7's own text.
inline constexpr std::string_view library_error = "SPS Library Error (-1)";
inline constexpr std::string_view no_error_text = "SPS LIB : Error getting text";
std::string snap7_error(std::string_view snap7_text);
std::string run_time_limit_reached(std::int64_t seconds);
std::string rack_outside(std::int32_t rack, std::int32_t max_rack);
std::string slot_outside(std::int32_t slot, std::int32_t max_slot);

}  // namespace report::messages
