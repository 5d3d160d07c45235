#include "formats/prtg_xml.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>

#include "text/text.h"
#include "text/xml_text.h"
#include "values/value_text.h"

namespace formats {

namespace {

constexpr std::string_view line_end = prtg_xml_settings.line_end;

void append_line(std::string& out, std::string_view line) { formats::append_line(out, line, line_end); }

// A fixed text and the line end after it (or before it), joined when
// compiled, so that a channel's lines are written in as few pieces as they
// have texts.
template <std::size_t N>
struct Line {
    std::array<char, N - 1 + line_end.size()> chars{};
    consteval Line(const char (&text)[N], bool end_first = false) {
        const std::size_t text_at = end_first ? line_end.size() : 0;
        const std::size_t end_at = end_first ? 0 : N - 1;
        for (std::size_t i = 0; i + 1 < N; ++i) chars[text_at + i] = text[i];
        for (std::size_t i = 0; i < line_end.size(); ++i) chars[end_at + i] = line_end[i];
    }
    constexpr operator std::string_view() const { return {chars.data(), chars.size()}; }
};

constexpr Line result_open{"<Result><Channel>", true};
constexpr Line channel_close{"</Channel>"};
constexpr Line custom_unit{"<Unit>Custom</Unit>"};
constexpr Line custom_unit_close{"</CustomUnit>"};
constexpr Line float_flag{"<Float>1</Float>"};
constexpr Line all_places{"<DecimalMode>All</DecimalMode>"};
constexpr Line limit_mode{"<LimitMode>1</LimitMode>"};
constexpr Line lookup_close{"</ValueLookup>"};
constexpr Line warning_flag{"<Warning>1</Warning>"};
constexpr Line value_close{"</Value></Result>"};
constexpr Line max_error_close{"</LimitMaxError>"};
constexpr Line max_warning_close{"</LimitMaxWarning>"};
constexpr Line min_warning_close{"</LimitMinWarning>"};
constexpr Line min_error_close{"</LimitMinError>"};

// PRTG parses the document as XML: a bare "&" or "<", a byte of another code
// page or a control character in a name or message would make the whole
// document unreadable for it, so every text goes through xml_text.
void error_lines(std::string& out, std::string_view message) {
    append_line(out, "<Error>1</Error>");
    append_line(out, "<Text>" + text::xml_text(text::trimmed(message)) + "</Text>");
    append_line(out, "");
}

// PRTG sets a channel's limits from these when it creates the channel; the
// numbers are the shortest decimals that read back as the limits.
struct LimitElement {
    std::string_view open, close;
    values::Limit limit;
};
constexpr LimitElement limit_elements[] = {
    {"<LimitMaxError>", max_error_close, values::Limit::ErrorAbove},
    {"<LimitMaxWarning>", max_warning_close, values::Limit::WarnAbove},
    {"<LimitMinWarning>", min_warning_close, values::Limit::WarnBelow},
    {"<LimitMinError>", min_error_close, values::Limit::ErrorBelow},
};
using LimitTexts = std::array<std::string_view, std::size(limit_elements)>;

// A channel's lines, piece by piece: to.put takes text as it is, to.xml
// text that is escaped.
template <typename To>
void channel_pieces(const document::Channel& channel, std::string_view value, const LimitTexts& limits, To& to) {
    to.put(result_open);
    to.xml(channel.name);
    to.put(channel_close);
    // A value lookup replaces the unit's text; PRTG takes it on a Custom unit.
    if (!channel.unit.empty() || !channel.lookup.empty()) to.put(custom_unit);
    if (!channel.unit.empty()) {
        to.put("<CustomUnit>");
        to.xml(channel.unit);
        to.put(custom_unit_close);
    }
    // Without the flag PRTG shows a fraction as 0; with places, it follows them.
    if (channel.decimals ? *channel.decimals > 0 : values::is_floating(channel.value)) to.put(float_flag);
    if (channel.decimals) to.put(all_places);
    if (channel.limits.any()) to.put(limit_mode);
    for (std::size_t i = 0; i < limits.size(); ++i) {
        if (!(values::limit_of(channel.limits, limit_elements[i].limit))) continue;
        to.put(limit_elements[i].open);
        to.put(limits[i]);
        to.put(limit_elements[i].close);
    }
    if (!channel.lookup.empty()) {
        to.put("<ValueLookup>");
        to.xml(channel.lookup);
        to.put(lookup_close);
    }
    if (!channel.warning.empty()) to.put(warning_flag);
    to.put("<Value>");
    to.put(value);
    to.put(value_close);
}

// The most the pieces take.
struct Room {
    std::size_t bytes = 0;
    void put(std::string_view text) { bytes += text.size(); }
    void xml(std::string_view raw) { bytes += text::xml_text_most * raw.size(); }
};

struct Writer {
    char* at;
    void put(std::string_view text) { at = std::copy(text.begin(), text.end(), at); }
    void xml(std::string_view raw) { at = text::write_xml_text(at, raw); }
};

// A channel's lines, written in place: the numbers into buffers of their
// own, the lines into the room the document makes for the most they take.
void channel_lines(std::string& out, const document::Channel& channel) {
    values::ValueChars value_chars;
    const std::string_view value = channel.text.empty() ? values::value_text(channel.value, value_chars) : channel.text;
    std::array<values::ValueChars, std::size(limit_elements)> limit_chars;
    LimitTexts limits;
    for (std::size_t i = 0; i < limits.size(); ++i)
        if (const std::optional<double>& limit = values::limit_of(channel.limits, limit_elements[i].limit))
            limits[i] = values::limit_text(*limit, limit_chars[i]);
    Room room;
    channel_pieces(channel, value, limits, room);
    const std::size_t at = out.size();
    out.resize(at + room.bytes);
    Writer writer{out.data() + at};
    channel_pieces(channel, value, limits, writer);
    out.resize(static_cast<std::size_t>(writer.at - out.data()));
}

struct EntryLines {
    std::string& out;
    void operator()(const document::Channel& channel) const { channel_lines(out, channel); }
    void operator()(const document::DocumentError& error) const { error_lines(out, error.message); }
    void operator()(const document::ClosingText& closing) const {
        append_line(out, "");
        append_line(out, "<Text>" + text::xml_text(text::trimmed(closing.text)) + "</Text>");
    }
};

}  // namespace

std::string PrtgXml::document_text(const document::Document& doc) const {
    std::string out;
    // Room for channels of a few settings each (the room a channel's lines
    // make is more than they take), taken once.
    out.reserve(1024 + 512 * doc.entries.size());
    if (doc.early_error) {
        append_line(out, "<Prtg>");
        append_line(out, "");
        error_lines(out, *doc.early_error);
        append_line(out, "</Prtg>");
        return out;
    }
    if (doc.opened) {
        append_line(out, "");
        append_line(out, "<Prtg>");
    }
    for (const document::Entry& entry : doc.entries) std::visit(EntryLines{out}, entry);
    if (doc.ended_in_order) {
        append_line(out, "");
        append_line(out, "</Prtg>");
        append_line(out, "");
    } else if (doc.ended) {
        append_line(out, "</Prtg>");
    }
    return out;
}

}  // namespace formats
