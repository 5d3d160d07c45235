// The optional trace log: timestamped lines in one file per base directory.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace trace {

struct TraceLog {
    bool on = false;
    platform::TraceFile file;
    std::string buffer;  // lines not yet written to the file
};

// Creates the trace file; on success the trace is on. False when the file
// cannot be created or another run holds it; error, when given, says why.
bool open_trace_log(TraceLog& log, const std::string& path, platform::CreateError* error = nullptr);

// One line, when the trace is on; nothing otherwise.
void add_line(TraceLog& log, std::string_view message);

// Writes out what is buffered and closes the file. Throws IoFailure.
void close_trace_log(TraceLog& log);

// Writes out what is buffered, leaving the file open. Throws IoFailure.
void flush_trace_log(TraceLog& log);

// "hh:mm:ss " + message + CR LF.
std::string timed_line(platform::TimeOfDay time, std::string_view message);

}  // namespace trace
