// When Snap7's waits must end: before the run's deadline, with room left to
// disconnect, write the document and close the trace.
#pragma once

#include <cstdint>

#include "run/startup.h"

namespace run {

// Whether the wait deadline has passed, within the tolerance of Snap7's
// millisecond counts.
bool past_wait_deadline(const StartUp& startup);

// Whole milliseconds from now until the wait deadline, rounded up so that
// Snap7 never gives up before it; 0 once it has passed.
std::int64_t ms_until_wait_deadline(const StartUp& startup);

// Whether the run has a deadline at all.
bool has_deadline(const StartUp& startup);

}  // namespace run
