/*
 * Writes the document as one JSON object on one line. It holds the controller, the selection, the
 * status word and text, an array of channel objects, and a "values" object mapping each key to its
 * value. keyed_channels runs once and both loops use its result, so the array and the map list the
 * same keys in the same order.
 */
#include "formats/json_document.h"

#include "document/channel_state.h"
#include "document/document_status.h"
#include "text/json_text.h"
#include "values/value_text.h"

namespace formats {

namespace {

void append_member(std::string& out, std::string_view name, std::string_view text) {
    // Name and text both pass through append_json_string, which quotes them.
    text::append_json_string(out, name);
    out += ':';
    text::append_json_string(out, text);
}

// The value as the channel shows it: rounded to its places or the shortest
// decimal, never with an exponent, so always a JSON number.
void append_channel(std::string& out, const document::Channel& channel, const std::string& key) {
    out += '{';
    append_member(out, "key", key);
    out += ',';
    append_member(out, "name", document::short_name(channel));
    out += ",\"value\":";
    out += document::shown_text(channel);
    out += ',';
    append_member(out, "unit", channel.unit);
    out += ',';
    append_member(out, "type", channel.type);
    const document::ChannelState state = document::channel_state(channel);
    out += ',';
    append_member(out, "state", document::state_word(state.state));
    // "reason" appears only for a channel beyond a limit.
    if (state.state != document::State::Ok) {
        out += ',';
        append_member(out, "reason", state.reason);
    }
    out += ",\"limits\":{";
    bool first = true;
    // Only the limits that are set are written, in limit_names order, with commas between them; a
    // channel without limits gets "limits":{}.
    for (const document::LimitName& limit : document::limit_names) {
        const std::optional<double>& value = values::limit_of(channel.limits, limit.limit);
        if (!value) continue;
        if (!first) out += ',';
        first = false;
        text::append_json_string(out, limit.name);
        out += ':';
        values::ValueChars chars;
        out += values::limit_text(*value, chars);
    }
    out += "}}";
}

}  // namespace

std::string JsonDocument::document_text(const document::Document& doc) const {
    std::string out;
    // A size hint only: 10 entries reserve 256 + 1600 = 1856 bytes, and the string still grows
    // past that if needed.
    out.reserve(256 + 160 * doc.entries.size());
    out += '{';
    append_member(out, "controller", doc.description);
    out += ',';
    append_member(out, "selection", doc.selection);
    out += ',';
    append_member(out, "status", document::state_word(document::document_state(doc)));
    out += ',';
    append_member(out, "text", document::status_text(doc));
    const std::vector<document::KeyedChannel> channels = document::keyed_channels(doc);
    out += ",\"channels\":[";
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) out += ',';
        append_channel(out, channels[i].channel, channels[i].key);
    }
    // The keys come from keyed_channels, which numbers repeats "#2", "#3", so the object's member
    // names stay distinct.
    out += "],\"values\":{";
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) out += ',';
        text::append_json_string(out, channels[i].key);
        out += ':';
        out += document::shown_text(channels[i].channel);
    }
    out += "}}";
    // The single line ends after the closing brace.
    out += settings().line_end;
    return out;
}

}  // namespace formats
