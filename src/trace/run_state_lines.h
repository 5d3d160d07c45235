// The CPU's run state as ",State" shows it: the trace lines of the state
// request, the last channel "CPU: Run" and the closing text's remark.
#pragma once

#include <string>
#include <string_view>

#include "formats/document.h"
#include "plc/cpu_state.h"
#include "trace/trace_log.h"

namespace trace {

void run_state_traced(TraceLog& log, plc::CpuState state, int status);
void run_state_failed(TraceLog& log, std::string_view error);
// A LOGO! tells no run state: the channel is left out.
void run_state_not_on_logo(TraceLog& log);

// 1 in RUN, 0 otherwise, with a warning when not in RUN.
void run_state_channel(formats::Document& doc, plc::CpuState state);
// What follows the closing text: nothing in RUN, else " - " and why the
// values may not be live.
std::string run_state_remark(plc::CpuState state);

}  // namespace trace
