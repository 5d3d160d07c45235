// The trace and document lines of the run's steps with the controller, in the
// trace's fixed words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/document.h"
#include "trace/trace_log.h"

namespace trace {

// The banner: program and version, the parameters as shown and a warning
// line for each of the parameter warnings, the controller.
void run_banner(TraceLog& log, std::string_view program, std::string_view version, std::string_view version_date,
                std::string_view shown_parameters, std::string_view address, std::string_view controller_type,
                const std::vector<std::string>& parameter_warnings = {});

void connection_type(TraceLog& log, std::uint16_t type);
void connection_retry(TraceLog& log);
void connected_by_rack(TraceLog& log, std::string_view address, std::int32_t rack, std::int32_t slot);
void connected_by_tsaps(TraceLog& log, std::string_view address, std::string_view local_tsap,
                        std::string_view remote_tsap);
void pdu_requested(TraceLog& log, int size);
void pdu_negotiated(TraceLog& log, int size);

// A call whose result decides the run: traced, and a failure also goes into
// the document.
void call_succeeded(TraceLog& log, std::string_view label);
void call_failed(formats::Document& doc, TraceLog& log, std::string_view label, std::string_view error,
                 formats::ErrorCause cause = formats::ErrorCause::Other);

// "DD.MM.YY hh:mm" of a clock record; the zero date-time for an invalid one.
std::string clock_text(int year, int month, int day, int hour, int minute, int second);
void controller_clock(TraceLog& log, std::string_view clock);

// The error that ends a connected run.
void fatal_error(formats::Document& doc, TraceLog& log, std::string_view message);

void ending_connection(TraceLog& log);

}  // namespace trace
