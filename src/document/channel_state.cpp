#include "document/channel_state.h"

#include "values/value_text.h"

namespace document {

namespace {

// "error above 95": why the channel is beyond the limit.
std::string beyond(const char* kind, const char* side, double limit) {
    return std::string(kind) + " " + side + " " + values::limit_text(limit);
}

}  // namespace

std::string_view state_word(State state) {
    switch (state) {
        case State::Ok: return "ok";
        case State::Warning: return "warning";
        case State::Critical: return "critical";
        case State::Unknown: break;
    }
    return "unknown";
}

State worse(State a, State b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

ChannelState channel_state(const Channel& channel) {
    const values::Limits& l = channel.limits;
    const double v = values::number_of(channel.value);
    if (l.error_above && v > *l.error_above) return {State::Critical, beyond("error", "above", *l.error_above)};
    if (l.error_below && v < *l.error_below) return {State::Critical, beyond("error", "below", *l.error_below)};
    if (l.warn_above && v > *l.warn_above) return {State::Warning, beyond("warn", "above", *l.warn_above)};
    if (l.warn_below && v < *l.warn_below) return {State::Warning, beyond("warn", "below", *l.warn_below)};
    if (!channel.warning.empty()) return {State::Warning, channel.warning};
    return {};
}

}  // namespace document
