/*
 * Builds the plugin output: a status line "S7 STATE - text", with performance data after a
 * separator. After it comes a long output of one line per channel beyond a limit, then the notes.
 * The document state also becomes the exit code.
 */
#include "formats/monitoring_plugin.h"

#include "document/channel_state.h"
#include "document/document_status.h"
#include "formats/perfdata.h"
#include "values/value_text.h"

namespace formats {

namespace {

// Unknown and any value outside the four cases fall through to "UNKNOWN".
const char* state_name(document::State state) {
    switch (state) {
        case document::State::Ok: return "OK";
        case document::State::Warning: return "WARNING";
        case document::State::Critical: return "CRITICAL";
        case document::State::Unknown: break;
    }
    return "UNKNOWN";
}

}  // namespace

int MonitoringPlugin::exit_code(const document::Document& doc, int orderly_code) const {
    // Plain lines (help, version) or a nonzero orderly code give 3 whatever the channels hold.
    if (!doc.plain_lines.empty() || orderly_code != 0) return static_cast<int>(document::State::Unknown);
    // Otherwise the state's numeric value is the exit code: Ok 0, Warning 1, Critical 2, Unknown
    // 3.
    return static_cast<int>(document::document_state(doc));
}

std::string MonitoringPlugin::document_text(const document::Document& doc) const {
    std::string status =
        std::string("S7 ") + state_name(document::document_state(doc)) + " - " + document::status_text(doc);
    std::string perf;
    std::string beyond;
    for (const document::Entry& entry : doc.entries) {
        const auto* channel = std::get_if<document::Channel>(&entry);
        if (!channel) continue;
        // Every channel adds performance data, separated by single spaces, whether or not it is
        // beyond a limit.
        if (!perf.empty()) perf += ' ';
        perf += perfdata(*channel);
        const document::ChannelState cs = document::channel_state(*channel);
        if (cs.state == document::State::Ok) continue;
        // For example "EW0: Pressure = 300 bar (error above 95)", with no unit part when the unit
        // is empty.
        beyond += channel->name + " = " + document::shown_text(*channel) +
                  (channel->unit.empty() ? "" : " " + channel->unit) + " (" + cs.reason + ")" +
                  std::string(settings().line_end);
    }
    // A person's notes (a warning, a hint) close the long output.
    for (const std::string& note : doc.notes) beyond.append(note).append(settings().line_end);
    // Both texts pass through replace_separator before the performance data is joined on, so the
    // only separator left is the one added next.
    replace_separator(status);
    replace_separator(beyond);
    if (!perf.empty()) status += std::string{' ', perfdata_separator, ' '} + perf;
    // The status line and its line end come first, then the long output, which is empty when every
    // channel is Ok and there are no notes.
    return status + std::string(settings().line_end) + beyond;
}

}  // namespace formats
