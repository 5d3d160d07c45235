#include "report/channel_state.h"

#include "report/value_text.h"

namespace report {

namespace {

std::string limit_text(const char* kind, const char* side, double limit) {
    return std::string(kind) + " " + side + " " + number_text(limit);
}

}  // namespace

State worse(State a, State b) { return static_cast<int>(a) >= static_cast<int>(b) ? a : b; }

double number_of(const Value& value) {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

ChannelState channel_state(const Channel& channel) {
    const Limits& l = channel.limits;
    const double v = number_of(channel.value);
    if (l.error_above && v > *l.error_above) return {State::Critical, limit_text("error", "above", *l.error_above)};
    if (l.error_below && v < *l.error_below) return {State::Critical, limit_text("error", "below", *l.error_below)};
    if (l.warn_above && v > *l.warn_above) return {State::Warning, limit_text("warn", "above", *l.warn_above)};
    if (l.warn_below && v < *l.warn_below) return {State::Warning, limit_text("warn", "below", *l.warn_below)};
    if (!channel.warning.empty()) return {State::Warning, channel.warning};
    return {};
}

}  // namespace report
