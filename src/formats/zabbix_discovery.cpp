#include "formats/zabbix_discovery.h"

#include "document/channel_state.h"
#include "document/document_status.h"
#include "text/json_text.h"
#include "values/value_text.h"

namespace formats {

namespace {

// Zabbix takes a macro's value as text.
void append_macro(std::string& out, std::string_view macro, std::string_view text) {
    out += "\"{#";
    out += macro;
    out += "}\":";
    text::append_json_string(out, text);
}

// "warn_above" as "WARN_ABOVE".
std::string macro_name(std::string_view name) {
    std::string macro(name);
    for (char& c : macro)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return macro;
}

void append_row(std::string& out, const document::Channel& channel, const std::string& key) {
    out += '{';
    append_macro(out, "KEY", key);
    out += ',';
    append_macro(out, "NAME", document::short_name(channel));
    out += ',';
    append_macro(out, "UNIT", channel.unit);
    out += ',';
    append_macro(out, "TYPE", channel.type);
    // Only the limits the profile sets: the discovery rule's overrides leave
    // out the trigger prototypes of a limit whose macro a row lacks.
    for (const document::LimitName& limit : document::limit_names) {
        const std::optional<double>& value = values::limit_of(channel.limits, limit.limit);
        if (!value) continue;
        out += ',';
        append_macro(out, macro_name(limit.name), values::limit_text(*value));
    }
    out += '}';
}

}  // namespace

std::string ZabbixDiscovery::document_text(const document::Document& doc) const {
    std::string out;
    // A run that could not read gives no rows but its error, for the rule's
    // "Check for error in JSON" step: an empty array would make Zabbix take
    // every item for lost.
    if (document::document_state(doc) == document::State::Unknown) {
        out += "{\"error\":";
        text::append_json_string(out, document::status_text(doc));
        out += '}';
        out += settings().line_end;
        return out;
    }
    out.reserve(64 + 128 * doc.entries.size());
    const std::vector<document::KeyedChannel> channels = document::keyed_channels(doc);
    out += '[';
    for (std::size_t i = 0; i < channels.size(); ++i) {
        if (i > 0) out += ',';
        append_row(out, channels[i].channel, channels[i].key);
    }
    out += ']';
    out += settings().line_end;
    return out;
}

}  // namespace formats
