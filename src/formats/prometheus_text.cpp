/*
 * Writes the textfile collector's gauge families in a fixed order: s7_up, then s7_error when the
 * document's state is Unknown, then s7_value per channel, s7_cpu_run and s7_limit. Each family's
 * HELP and TYPE lines precede its samples. Every sample carries the controller and selection
 * labels. The channels from keyed_channels are split into values and the run state, and the values
 * list drives both the s7_value and the s7_limit loops, so limit samples follow the same channel
 * order.
 */
#include "formats/prometheus_text.h"

#include <utility>

#include "document/channel_state.h"
#include "document/document_status.h"
#include "text/text_decoding.h"
#include "values/value_text.h"

namespace formats {

namespace {

// The limits by the kind label's values.
constexpr std::pair<std::string_view, values::Limit> limit_kinds[] = {
    {"warn_high", values::Limit::WarnAbove},
    {"warn_low", values::Limit::WarnBelow},
    {"error_high", values::Limit::ErrorAbove},
    {"error_low", values::Limit::ErrorBelow},
};

using Label = std::pair<std::string_view, std::string_view>;

// A label value: UTF-8 on one line, '\' and '"' escaped (a line end cannot
// occur in it any more).
void append_label_value(std::string& out, std::string_view bytes) {
    for (char c : text::one_line_utf8(bytes)) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
}

void append_sample(std::string& out, std::string_view metric, std::initializer_list<Label> labels,
                   std::string_view value) {
    out += metric;
    out += '{';
    bool first = true;
    for (const Label& label : labels) {
        if (!first) out += ',';
        first = false;
        out += label.first;
        out += "=\"";
        append_label_value(out, label.second);
        out += '"';
    }
    // Gives lines such as s7_up{controller="a",selection="b"} 1, with the value after one space.
    out += "} ";
    out += value;
    out += '\n';
}

// Every sample of a metric follows its HELP and TYPE lines, once per file.
void append_family(std::string& out, std::string_view metric, std::string_view help) {
    out += "# HELP ";
    out += metric;
    out += ' ';
    out += help;
    out += "\n# TYPE ";
    out += metric;
    out += " gauge\n";
}

}  // namespace

std::string PrometheusText::document_text(const document::Document& doc) const {
    std::string out;
    out.reserve(512 + 256 * doc.entries.size());
    const std::string_view controller = doc.description;
    // A controller read by several selections writes a file for each, and
    // node_exporter drops a series two files share without a word: every
    // series carries the selection.
    const std::string_view selection = doc.selection;
    // Any state but Unknown counts as read. This choice sets both s7_up's value and whether
    // s7_error appears.
    const bool read = document::document_state(doc) != document::State::Unknown;
    append_family(out, "s7_up", "1 when the run read the controller's values, else 0 (s7_error says why).");
    append_sample(out, "s7_up", {{"controller", controller}, {"selection", selection}}, read ? "1" : "0");
    if (!read) {
        append_family(out, "s7_error",
                      "The error that kept the run from reading: its cause and its text with the hint.");
        const std::string message = document::status_text(doc);
        append_sample(out, "s7_error",
                      {{"controller", controller},
                       {"selection", selection},
                       {"cause", document::cause_word(document::first_error_cause(doc))},
                       {"message", message}},
                      "1");
    }
    // The run state is a metric of its own: it has no address.
    std::vector<document::KeyedChannel> values;
    const document::Channel* run_state = nullptr;
    for (document::KeyedChannel& keyed : document::keyed_channels(doc)) {
        // The channel that is_run_state accepts is kept apart from the values. If several match,
        // the last one is kept.
        if (document::is_run_state(keyed.channel))
            run_state = &keyed.channel;
        else
            values.push_back(std::move(keyed));
    }
    // A family without samples is left out entirely, HELP and TYPE included.
    if (!values.empty()) {
        append_family(out, "s7_value",
                      "A value the run read, by its address (key), as the profile names and scales it.");
        for (const auto& [channel, key] : values)
            append_sample(out, "s7_value",
                          {{"controller", controller},
                           {"selection", selection},
                           {"key", key},
                           {"name", document::short_name(channel)},
                           {"unit", channel.unit}},
                          document::shown_text(channel));
    }
    if (run_state) {
        append_family(out, "s7_cpu_run", "1 when the CPU is in RUN, else 0.");
        append_sample(out, "s7_cpu_run", {{"controller", controller}, {"selection", selection}},
                      document::shown_text(*run_state));
    }
    // Written once, before the first limit sample, and never when no channel sets a limit. Each
    // channel's limits follow limit_kinds: warn_high 80 and error_high 90 give a warn_high sample,
    // then an error_high one.
    bool limits = false;
    for (const auto& [channel, key] : values) {
        for (const auto& [kind, limit] : limit_kinds) {
            const std::optional<double>& value = values::limit_of(channel.limits, limit);
            if (!value) continue;
            if (!limits)
                append_family(out, "s7_limit",
                              "A limit from the profile: beyond warn_high or warn_low a value warns, beyond error_high "
                              "or error_low it is an error.");
            limits = true;
            append_sample(out, "s7_limit",
                          {{"controller", controller}, {"selection", selection}, {"key", key}, {"kind", kind}},
                          values::limit_text(*value));
        }
    }
    // s7_up's sample is always written, so the text is never empty and ends with LF.
    return out;
}

}  // namespace formats
