// The trace lines of ",State": what the state request answered.
#pragma once

#include <string_view>

#include "plc/cpu_state.h"
#include "trace/trace_log.h"

namespace trace {

void run_state_traced(TraceLog& log, plc::CpuState state, int status);
void run_state_failed(TraceLog& log, std::string_view error);
// A LOGO! tells no run state: the channel is left out.
void run_state_not_on_logo(TraceLog& log);

}  // namespace trace
