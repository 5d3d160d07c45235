// ",State": the CPU's run state, asked after the clock read, and what the
// document shows of it.
#pragma once

#include <optional>
#include <string>

#include "document/document.h"
#include "plc/client.h"
#include "plc/cpu_state.h"
#include "run/call_reports.h"
#include "run/run_settings.h"

namespace run {

// The run state when the selection asks for it, traced; none without
// ",State" and on a LOGO!, which has no run state to ask (traced). A failed
// request is traced and counts as not in RUN; the run goes on to the read.
std::optional<plc::CpuState> ask_run_state(const RunSettings& run, const plc::Client& client, Results& results);

// The last channel, "CPU: Run": 1 in RUN, 0 otherwise, with a warning when
// not in RUN.
void add_run_state_channel(document::Document& doc, plc::CpuState state);
// What follows the closing text: nothing in RUN, else " - " and why the
// values may not be live.
std::string run_state_remark(plc::CpuState state);

}  // namespace run
