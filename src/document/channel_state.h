// Whether a channel's value lies within its limits.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "document/document.h"

namespace document {

enum class State { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// The worse of two states; Unknown is the worst.
State worse(State a, State b);

struct ChannelState {
    State state = State::Ok;
    // For a channel beyond a limit: "error above 95", "warn below 10".
    std::string reason;
};

// The state in lower case, as the JSON formats name it: "ok", "warning",
// "critical", "unknown".
std::string_view state_word(State state);

// A channel's limits by the names the formats that name them give them.
struct LimitName {
    std::string_view name;
    std::optional<double> values::Limits::*limit;
};
inline constexpr LimitName limit_names[] = {
    {"warn_above", &values::Limits::warn_above},
    {"warn_below", &values::Limits::warn_below},
    {"error_above", &values::Limits::error_above},
    {"error_below", &values::Limits::error_below},
};

// Critical beyond an error limit, else Warning beyond a warn limit, else Ok.
ChannelState channel_state(const Channel& channel);

}  // namespace document
