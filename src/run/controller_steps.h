// The run's steps with the controller: each makes its client calls, traces
// what happened and adds what the document shows of it.
#pragma once

#include <optional>
#include <string>

#include "plc/client.h"
#include "run/results.h"
#include "run/run_settings.h"

namespace run {

// Makes every wait of the client end before the run's deadline.
void limit_waits(const RunSettings& run, const plc::Client& client);

// S7 by rack and slot (one retry), or LOGO! by TSAPs. True when connected.
bool connect(const RunSettings& run, const plc::Client& client, Results& results);

// Traces the controller clock; false when the read failed abnormally and the
// document has been ended with the fatal error.
bool read_clock(const plc::Client& client, Results& results);

// The one multi-variable read, then the channels of the plan.
void read_and_show(const RunSettings& run, const plc::Client& client, Results& results);

// "Lines": the items of the plan in as few requests as the PDU takes, then
// the channels in the order of the profile; none when an item is refused.
void read_lines_and_show(const RunSettings& run, const plc::Client& client, Results& results);

// Disconnects when connected, frees the client and closes the trace log.
void end_connection(plc::Client& client, Results& results, bool connected);

}  // namespace run
