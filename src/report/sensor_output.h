// The sensor document on standard output, in the run's output flavour. All
// formatting of the document lives here.
#pragma once

#include <string>
#include <string_view>

struct RunState;

void document_header(RunState& run);
void channel_output(RunState& run, std::string_view channel_name, std::string_view value_text,
                    std::string_view unit_text);
void early_error_output(RunState& run, std::string_view message);
void document_error_output(RunState& run, std::string_view message);
// Also disconnects and frees the client and closes the trace log; the run
// ends after it.
void fatal_error_output(RunState& run, std::string_view message);
void closing_text_line(RunState& run, std::string_view text);
void document_footer(RunState& run);

// A line outside any document ("* Trace-File failed...").
void plain_line(RunState& run, std::string_view line);

// Writes what the run has put into its document to standard output.
// Throws IoFailure when standard output cannot take it.
void flush_document(RunState& run);

// The channel name with " /\[]*():" replaced by "_".
std::string channel_key(std::string_view channel_name);
