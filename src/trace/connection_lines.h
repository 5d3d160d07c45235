// The trace lines of the run's steps with the controller, in the trace's fixed
// words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "plc/clock.h"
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

// A call whose result decides the run.
void call_succeeded(TraceLog& log, std::string_view label);
void call_failed(TraceLog& log, std::string_view label, std::string_view error);

// "DD.MM.YY hh:mm".
std::string clock_text(const plc::ClockTime& time);
void controller_clock(TraceLog& log, const plc::ClockTime& time);

// The error that ends a connected run.
void fatal_error(TraceLog& log, std::string_view message);

void ending_connection(TraceLog& log);

}  // namespace trace
