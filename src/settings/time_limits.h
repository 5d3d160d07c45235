// How long a run may take: the range -t chooses from and the default.
#pragma once

#include <chrono>

namespace settings {

// Every run ends within this time, whatever the controller does: PRTG stops
// waiting for an EXE sensor after 60 s by default and then shows nothing.
inline constexpr std::chrono::seconds run_time_limit{30};
// The shortest run time limit -t gives.
inline constexpr std::chrono::seconds min_time_limit{1};

}  // namespace settings
