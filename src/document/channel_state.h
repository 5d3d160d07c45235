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
    values::Limit limit;
};
inline constexpr LimitName limit_names[] = {
    {"warn_above", values::Limit::WarnAbove},
    {"warn_below", values::Limit::WarnBelow},
    {"error_above", values::Limit::ErrorAbove},
    {"error_below", values::Limit::ErrorBelow},
};

// Critical beyond an error limit, else Warning beyond a warn limit, else Ok.
ChannelState channel_state(const Channel& channel);

}  // namespace document
