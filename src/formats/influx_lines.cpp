#include "formats/influx_lines.h"

#include <limits>

#include "formats/channel_state.h"
#include "formats/document_status.h"
#include "formats/text_decoding.h"
#include "values/value_text.h"

namespace formats {

namespace {

bool special_in_tag(char c) { return c == ',' || c == '=' || c == ' '; }

// ",name=value" with ',', '=' and blanks escaped; a '\' before one of them or
// at the end doubled, so that it escapes nothing. Line protocol has no empty
// tag value: such a tag is left out.
void append_tag(std::string& out, std::string_view name, std::string_view bytes) {
    const std::string text = one_line_utf8(bytes);
    if (text.empty()) return;
    out += ',';
    out += name;
    out += '=';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (special_in_tag(c) || (c == '\\' && (i + 1 == text.size() || special_in_tag(text[i + 1])))) out += '\\';
        out += c;
    }
}

// name="text" with '"' and '\' escaped.
void append_string_field(std::string& out, std::string_view name, std::string_view bytes) {
    out += name;
    out += "=\"";
    for (char c : one_line_utf8(bytes)) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// An integer with "i" ("u" beyond a signed integer's range); a REAL, a scaled
// value or one rounded to places as a float.
std::string field_value(const Channel& channel) {
    if (values::is_floating(channel.value) || channel.decimals) return shown_text(channel);
    const auto* unsigned_value = std::get_if<std::uint64_t>(&channel.value);
    const bool beyond_signed =
        unsigned_value && *unsigned_value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return values::value_text(channel.value) + (beyond_signed ? "u" : "i");
}

}  // namespace

int InfluxLines::exit_code(const Document& doc, int orderly_code) const { return doc.delivered ? 0 : orderly_code; }

std::string InfluxLines::document_text(const Document& doc) const {
    const std::string_view line_end = settings().line_end;
    std::string out;
    out.reserve(256 + 160 * doc.entries.size());
    const std::vector<std::string> keys = unique_keys(doc);
    std::size_t index = 0;
    for (const Entry& entry : doc.entries) {
        const auto* channel = std::get_if<Channel>(&entry);
        if (!channel) continue;
        out += "s7";
        append_tag(out, "controller", doc.description);
        append_tag(out, "key", keys[index++]);
        append_tag(out, "name", short_name(*channel));
        append_tag(out, "unit", channel->unit);
        out += " value=";
        out += field_value(*channel);
        out += ',';
        append_string_field(out, "state", state_word(channel_state(*channel).state));
        out += line_end;
    }
    const State state = document_state(doc);
    out += "s7_run";
    append_tag(out, "controller", doc.description);
    append_tag(out, "selection", doc.selection);
    out += state == State::Unknown ? " ok=false," : " ok=true,";
    append_string_field(out, "status", state_word(state));
    out += ',';
    append_string_field(out, "message", status_text(doc));
    out += line_end;
    return out;
}

}  // namespace formats
