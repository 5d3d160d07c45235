#include "formats/checkmk_local.h"

#include <algorithm>

#include "document/channel_state.h"
#include "document/document_status.h"
#include "text/text_decoding.h"
#include "values/value_text.h"

namespace formats {

namespace {

// A service name as Checkmk takes it in quotes: on one line, with neither
// '"' nor '\'' (its parser skips a line whose name holds one, without a
// word), each of them a '_'.
std::string service_name(std::string_view bytes) {
    std::string name = text::one_line_utf8(bytes);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == '"' || c == '\''; }, '_');
    return name;
}

void append_service(std::string& out, std::string_view name) {
    out += '"';
    out += name;
    out += '"';
}

// Letters, digits and '_': "DB10.DBX2.1" gives "DB10_DBX2_1"; a metric
// needs a name, also where a channel has no address.
std::string metric_name(std::string_view key) {
    std::string name(key.empty() ? "value" : key);
    for (char& c : name) {
        const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!word) c = '_';
    }
    return name;
}

// A level as Checkmk reads it: the upper one alone ("80"), or with the lower
// one "lo:hi" ("10:80", "10:").
std::string level(std::optional<double> upper, std::optional<double> lower) {
    std::string text;
    if (lower) text.append(values::limit_text(*lower)).append(":");
    if (upper) text += values::limit_text(*upper);
    return text;
}

// name=value;warn;crit;min;max without its empty fields at the end.
std::string metric(const document::Channel& channel, std::string_view key) {
    const values::Limits& l = channel.limits;
    std::string fields[] = {document::shown_text(channel), level(l.warn.high, l.warn.low),
                            level(l.error.high, l.error.low), channel.bit ? "0" : "", channel.bit ? "1" : ""};
    std::size_t used = std::size(fields);
    while (used > 1 && fields[used - 1].empty()) --used;
    std::string out = metric_name(key);
    out += '=';
    for (std::size_t i = 0; i < used; ++i) {
        if (i > 0) out += ';';
        out += fields[i];
    }
    return out;
}

// "EW0: Pressure = 300 bar".
std::string value_text(const document::Channel& channel) {
    std::string text = channel.name;
    text.append(" = ").append(document::shown_text(channel));
    if (!channel.unit.empty()) text.append(" ").append(channel.unit);
    return text;
}

char state_digit(document::State state) { return static_cast<char>('0' + static_cast<int>(state)); }

}  // namespace

std::string CheckmkLocal::document_text(const document::Document& doc) const {
    const std::string_view line_end = settings().line_end;
    std::string service = "S7";
    if (!doc.description.empty()) service.append(" ").append(doc.description);
    service = service_name(service);
    // The run's line, its text followed by a detail line (a literal "\n") for
    // each channel beyond a limit, as the plugin's long output has them.
    std::string out;
    out += state_digit(document::document_state(doc));
    out += ' ';
    append_service(out, service);
    out += " - ";
    std::string summary = document::status_text(doc);
    for (const document::Entry& entry : doc.entries) {
        const auto* channel = std::get_if<document::Channel>(&entry);
        if (!channel) continue;
        const document::ChannelState state = document::channel_state(*channel);
        if (state.state != document::State::Ok)
            summary.append("\\n").append(value_text(*channel)).append(" (" + state.reason + ")");
    }
    out += text::one_line_utf8(summary);
    out += line_end;

    std::vector<std::string> names{service};
    for (const auto& [channel, key] : document::keyed_channels(doc)) {
        // Two channels of one name would be one service: the second is told
        // apart by its key.
        std::string name(document::short_name(channel));
        if (name.empty()) name = key;
        name = service_name(service + " " + name);
        while (std::find(names.begin(), names.end(), name) != names.end()) name = service_name(name + " " + key);
        names.push_back(name);
        // The state is the one every format decides, given, not computed by
        // Checkmk from the levels: it takes a value on an upper level as
        // beyond it, where our limits are strict. The levels draw the graph.
        const document::ChannelState state = document::channel_state(channel);
        out += state_digit(state.state);
        out += ' ';
        append_service(out, name);
        out += ' ';
        out += metric(channel, key);
        out += ' ';
        std::string shown = value_text(channel);
        if (state.state != document::State::Ok) shown.append(" (" + state.reason + ")");
        out += text::one_line_utf8(shown);
        out += line_end;
    }
    return out;
}

}  // namespace formats
