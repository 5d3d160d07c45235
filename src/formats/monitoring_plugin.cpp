#include "formats/monitoring_plugin.h"

#include "document/channel_state.h"
#include "document/document_status.h"
#include "formats/perfdata.h"
#include "values/value_text.h"

namespace formats {

using document::Channel;
using document::ChannelState;
using document::Document;
using document::Entry;
using document::State;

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

}  // namespace

int MonitoringPlugin::exit_code(const Document& doc, int orderly_code) const {
    if (!doc.plain_lines.empty() || orderly_code != 0) return static_cast<int>(State::Unknown);
    return static_cast<int>(document_state(doc));
}

std::string MonitoringPlugin::document_text(const Document& doc) const {
    std::string status = std::string("S7 ") + state_name(document_state(doc)) + " - " + status_text(doc);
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
    // A person's notes (a warning, a hint) close the long output.
    for (const std::string& note : doc.notes) beyond.append(note).append(settings().line_end);
    replace_separator(status);
    replace_separator(beyond);
    if (!perf.empty()) status += std::string{' ', perfdata_separator, ' '} + perf;
    return status + std::string(settings().line_end) + beyond;
}

}  // namespace formats
