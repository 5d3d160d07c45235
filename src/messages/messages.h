// Most fixed texts of the document and of standard error: the run-ending
// errors with their codes, the mistakes of the selection and the options, the
// call labels, the texts of ",State" and those put in place of Snap7's. Some
// stay beside the one place that writes them: the closing text
// (run/run_sequence.cpp), the faults of a setting and of a bit address
// (profile/profile_lines.cpp), the help (settings/usage.cpp), the words of
// the two failure kinds (text/failure.h).
// The trace's lines are written in trace/, the hints that follow a refusal in
// hints.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace messages {

std::string profile_missing(std::string_view path);  // Error 1006
inline constexpr std::string_view profile_invalid = "Error 1007: Profile Parameters invalid...";
inline constexpr std::string_view clock_failed = "Error 1008: SPS Date/Time failed...";
inline constexpr std::string_view trace_file_failed = "* Trace-File failed...";
// For standard error, with the line above: the file and why it could not be opened.
std::string trace_file_not_opened(std::string_view path, const platform::CreateError& error);
// A value that does not parse, or a file that cannot be read or written.
std::string run_failed(std::string_view what);  // Error 1009
// "Lines": the hint of a refused item whose refusal names no cause.
std::string lines_refused(std::string_view lines);
// A selection that reads nothing.
std::string selection_names_no_area(std::string_view selection);  // Error 1010
// An overview reads one word of each area at its ,Group= address: the hint
// names that option instead of ,No=.
std::string selection_reads_no_word(std::string_view selection, bool overview = false);  // Error 1010
// "Lines" that reads no line: the profile has no address line, or none
// carries the tag (the tags it has are named).
std::string selection_reads_no_line(std::string_view selection, std::string_view tag,
                                    const std::vector<std::string>& tags);  // Error 1010
// For standard error, with Error 1007: which keys are missing, and which of
// them a line writes without the blank after the colon.
std::string profile_lacks(std::string_view path, const std::vector<std::string>& keys,
                          const std::vector<std::string>& without_blank = {});
// Error 1007 naming the missing keys after its fixed text, for the monitor.
std::string profile_invalid_lacking(const std::vector<std::string>& keys,
                                    const std::vector<std::string>& without_blank = {});
// A word of the selection that no option matches, and the known word it
// resembles (empty for none: the known words are listed instead).
std::string stray_option(std::string_view word, std::string_view resembles, const std::vector<std::string>& known);
// An option of an area selection in a "Lines" selection: it does not apply.
std::string lines_option_left_out(std::string_view word, bool type_override);
std::string stray_area_word(std::string_view word, std::string_view resembles, const std::vector<std::string>& known);
// Hints after Error 1009 for a number of the selection that does not parse:
// a blank that cut the selection short, an option whose number ran into the
// closing blank (it must not be last) or into the next option (it must be
// last), a block number without its comma, a keyword that counts where it
// was not meant to, a text that is no number.
std::string blank_in_selection(std::string_view rewritten);
std::string option_must_not_be_last(std::string_view option, std::string_view example);
std::string option_must_be_last(std::string_view option, std::string_view rewritten);
std::string block_number_needs_comma(std::string_view keyword, std::string_view example);
std::string keyword_counts_in(std::string_view keyword, std::string_view word);
std::string whole_number_expected(std::string_view option, std::string_view example);
// For standard error, with Error 1006 of a run without arguments.
inline constexpr std::string_view see_help = "no arguments given: see --help";

// The channel ",State" adds, and what the closing text says after its fixed
// words when the CPU is not in RUN.
// The run state's channel: its key, which is no address, and its name.
inline constexpr std::string_view cpu_run_key = "CPU";
inline constexpr std::string_view cpu_run_channel = "CPU: Run";
// A CPU not in RUN: why the monitor warns, and what it means for the values;
// the closing text says both ("CPU in STOP: values are frozen").
struct NotRunning {
    std::string_view warning, consequence;
};
inline constexpr NotRunning cpu_in_stop{"CPU in STOP", "values are frozen"};
inline constexpr NotRunning cpu_state_unknown{"CPU state unknown", "values may be frozen"};
inline constexpr NotRunning cpu_state_not_read{"CPU state not read", "values may be frozen"};

// Labels of the calls whose failure reaches the document.
inline constexpr std::string_view unit_connection = "Unit Connection";
inline constexpr std::string_view multiread_vars = "Multiread Vars";

// What a failed call reports in place of Snap7's own text.
inline constexpr std::string_view library_error = "SPS Library Error (-1)";
inline constexpr std::string_view no_error_text = "SPS LIB : Error getting text";
std::string snap7_error(std::string_view snap7_text);
// An error text followed by the hint that names its cause and remedy; the
// error alone without one.
std::string with_hint(std::string_view error, std::string_view hint);
std::string run_time_limit_reached(std::int64_t seconds);
std::string rack_outside(std::int32_t rack, std::int32_t max_rack);
std::string slot_outside(std::int32_t slot, std::int32_t max_slot);

// --format= and --output=, as the argument was written: "--format=xml".
std::string unknown_format(std::string_view argument, std::string_view format_names);
std::string output_without_file(std::string_view argument);

// The monitoring plugin's options.
std::string unknown_option(std::string_view option, std::string_view program);
std::string timeout_outside(std::string_view seconds, int min_seconds, int max_seconds);

}  // namespace messages
