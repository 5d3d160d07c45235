#include "run/wait_deadline.h"

#include <chrono>

namespace run {

namespace {

using Clock = std::chrono::steady_clock;

// Snap7's waits end this long before the run's deadline: enough to
// disconnect, write the document and close the trace.
constexpr std::chrono::milliseconds end_reserve{500};

Clock::time_point wait_deadline(const StartUp& startup) {
    return startup.deadline == Clock::time_point::max() ? startup.deadline : startup.deadline - end_reserve;
}

// Snap7 counts whole milliseconds, rounded down, and the Windows timer it
// reads may be coarser: a wait its deadline ended can return a little early.
constexpr std::chrono::milliseconds tick_tolerance{20};

}  // namespace

bool past_wait_deadline(const StartUp& startup) { return Clock::now() + tick_tolerance >= wait_deadline(startup); }

std::int64_t ms_until_wait_deadline(const StartUp& startup) {
    const auto left = wait_deadline(startup) - Clock::now();
    if (left <= left.zero()) return 0;
    return std::chrono::ceil<std::chrono::milliseconds>(left).count();
}

bool has_deadline(const StartUp& startup) { return startup.deadline != Clock::time_point::max(); }

}  // namespace run
