/*
 * Ranks a channel's value against its optional limits: error limits are checked before warn
 * limits, and high before low, so the first limit crossed decides the state and its reason. A
 * value equal to a limit stays within it, since each test is strict. A channel within every limit
 * is still Warning when it carries its own warning text.
 */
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

// Compares the enumerator values, so Unknown (3) outranks Critical (2); worse(Warning, Critical)
// gives Critical.
State worse(State a, State b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

ChannelState channel_state(const Channel& channel) {
    const values::Limits& l = channel.limits;
    const double v = values::number_of(channel.value);
    if (l.error.high && v > *l.error.high) return {State::Critical, beyond("error", "above", *l.error.high)};
    if (l.error.low && v < *l.error.low) return {State::Critical, beyond("error", "below", *l.error.low)};
    if (l.warn.high && v > *l.warn.high) return {State::Warning, beyond("warn", "above", *l.warn.high)};
    if (l.warn.low && v < *l.warn.low) return {State::Warning, beyond("warn", "below", *l.warn.low)};
    if (!channel.warning.empty()) return {State::Warning, channel.warning};
    return {};
}

}  // namespace document
