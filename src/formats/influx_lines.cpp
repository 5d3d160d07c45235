#include "formats/influx_lines.h"

#include "document/channel_state.h"
#include "document/document_status.h"
#include "text/text_decoding.h"
#include "values/value_text.h"

namespace formats {

namespace {

bool special_in_tag(char c) { return c == ',' || c == '=' || c == ' '; }

// ",name=value" with ',', '=' and blanks escaped. InfluxDB takes a character
// after a '\' as escaped and unescapes only those three, so every other '\'
// stands for itself, also one before an escape. At the end one cannot be
// written (InfluxDB refuses the line): such backslashes are left out. Line
// protocol has no empty tag value: such a tag is left out.
void append_tag(std::string& out, std::string_view name, std::string_view bytes) {
    std::string value;
    for (char c : text::one_line_utf8(bytes)) {
        if (special_in_tag(c)) value += '\\';
        value += c;
    }
    while (!value.empty() && value.back() == '\\') value.pop_back();
    if (value.empty()) return;
    out += ',';
    out += name;
    out += '=';
    out += value;
}

// name="text" with '"' and '\' escaped.
void append_string_field(std::string& out, std::string_view name, std::string_view bytes) {
    out += name;
    out += "=\"";
    for (char c : text::one_line_utf8(bytes)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string InfluxLines::document_text(const document::Document& doc) const {
    const std::string_view line_end = settings().line_end;
    std::string out;
    out.reserve(256 + 160 * doc.entries.size());
    for (const auto& [channel, key] : document::keyed_channels(doc)) {
        out += "s7";
        append_tag(out, "controller", doc.description);
        // Neither "key" nor "name": both are InfluxQL keywords, which a
        // WHERE clause takes only quoted.
        append_tag(out, "address", key);
        append_tag(out, "channel", document::short_name(channel));
        append_tag(out, "unit", channel.unit);
        // Every number a float: InfluxDB fixes a field's type by its first
        // write, and a line's type changes with its type part or scaling.
        out += " value=";
        out += document::shown_text(channel);
        out += ',';
        append_string_field(out, "state", document::state_word(document::channel_state(channel).state));
        out += line_end;
    }
    const document::State state = document::document_state(doc);
    out += "s7_run";
    append_tag(out, "controller", doc.description);
    append_tag(out, "selection", doc.selection);
    out += state == document::State::Unknown ? " ok=false," : " ok=true,";
    append_string_field(out, "status", document::state_word(state));
    out += ',';
    append_string_field(out, "message", document::status_text(doc));
    out += line_end;
    return out;
}

}  // namespace formats
