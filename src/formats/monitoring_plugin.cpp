#include "formats/monitoring_plugin.h"

#include "formats/channel_state.h"
#include "formats/perfdata.h"
#include "text/text.h"
#include "values/value_text.h"

namespace formats {

namespace {

const char* state_name(State state) {
    switch (state) {
        case State::Ok: return "OK";
        case State::Warning: return "WARNING";
        case State::Critical: return "CRITICAL";
        case State::Unknown: break;
    }
    return "UNKNOWN";
}

// The error that kept the run from reading, if there is one.
const std::string* first_error(const Document& doc) {
    if (doc.early_error) return &*doc.early_error;
    for (const Entry& entry : doc.entries)
        if (const auto* error = std::get_if<DocumentError>(&entry)) return &error->message;
    return nullptr;
}

std::string closing_text(const Document& doc) {
    for (const Entry& entry : doc.entries)
        if (const auto* closing = std::get_if<ClosingText>(&entry)) return text::trimmed(closing->text);
    return "";
}

State document_state(const Document& doc) {
    if (first_error(doc) || !doc.footer) return State::Unknown;
    State state = State::Ok;
    for (const Entry& entry : doc.entries)
        if (const auto* channel = std::get_if<Channel>(&entry)) state = worse(state, channel_state(*channel).state);
    return state;
}

}  // namespace

int MonitoringPlugin::exit_code(const Document& doc, int orderly_code) const {
    if (!doc.plain_lines.empty() || orderly_code != 0) return static_cast<int>(State::Unknown);
    return static_cast<int>(document_state(doc));
}

std::string MonitoringPlugin::document_text(const Document& doc) const {
    const State state = document_state(doc);
    const std::string* error = first_error(doc);
    std::string status =
        std::string("S7 ") + state_name(state) + " - " + (error ? text::trimmed(*error) : closing_text(doc));
    std::string perf;
    std::string beyond;
    for (const Entry& entry : doc.entries) {
        const auto* channel = std::get_if<Channel>(&entry);
        if (!channel) continue;
        if (!perf.empty()) perf += ' ';
        perf += perfdata(*channel);
        const ChannelState cs = channel_state(*channel);
        if (cs.state == State::Ok) continue;
        beyond += channel->name + " = " + shown_text(*channel) + (channel->unit.empty() ? "" : " " + channel->unit) +
                  " (" + cs.reason + ")" + std::string(settings().line_end);
    }
    replace_separator(status);
    replace_separator(beyond);
    if (!perf.empty()) status += std::string{' ', perfdata_separator, ' '} + perf;
    return status + std::string(settings().line_end) + beyond;
}

}  // namespace formats
