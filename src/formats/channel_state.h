// Whether a channel's value lies within its limits.
#pragma once

#include <string>

#include "formats/document.h"

namespace formats {

enum class State { Ok = 0, Warning = 1, Critical = 2, Unknown = 3 };

// The worse of two states; Unknown is the worst.
State worse(State a, State b);

struct ChannelState {
    State state = State::Ok;
    // For a channel beyond a limit: "error above 95", "warn below 10".
    std::string reason;
};

// Critical beyond an error limit, else Warning beyond a warn limit, else Ok.
ChannelState channel_state(const Channel& channel);

}  // namespace formats
