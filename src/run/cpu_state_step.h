// ",State": the CPU's run state, asked after the clock read.
#pragma once

#include <optional>

#include "plc/client.h"
#include "plc/cpu_state.h"
#include "run/controller_steps.h"
#include "trace/run_state_lines.h"

namespace run {

// The run state when the selection asks for it, traced; none without
// ",State" and on a LOGO!, which has no run state to ask (traced). A failed
// request is traced and counts as not in RUN; the run goes on to the read.
std::optional<plc::CpuState> ask_run_state(const RunSettings& settings, const plc::Client& client, Results& results);

}  // namespace run
