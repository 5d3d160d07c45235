#include "report/prtg_xml.h"

#include "report/value_text.h"
#include "report/xml_text.h"
#include "text/text.h"

namespace report {

namespace {

// PRTG parses the document as XML: a bare "&" or "<", a byte of another code
// page or a control character in a name or message would make the whole
// document unreadable for it, so every text goes through xml_text.
void error_lines(std::string& out, std::string_view message) {
    append_line(out, "<Error>1</Error>");
    append_line(out, "<Text>" + xml_text(text::trimmed(message)) + "</Text>");
    append_line(out, "");
}

// PRTG sets a channel's limits from these when it creates the channel; the
// numbers are the shortest decimals that read back as the limits.
void limit_lines(std::string& out, const Limits& limits) {
    if (!limits.any()) return;
    append_line(out, "<LimitMode>1</LimitMode>");
    const auto line = [&out](std::string_view element, const std::optional<double>& limit) {
        if (!limit) return;
        out += '<';
        out += element;
        out += '>';
        out += number_text(*limit);
        out += "</";
        out += element;
        append_line(out, ">");
    };
    line("LimitMaxError", limits.error_above);
    line("LimitMaxWarning", limits.warn_above);
    line("LimitMinWarning", limits.warn_below);
    line("LimitMinError", limits.error_below);
}

void channel_lines(std::string& out, const Channel& channel) {
    append_line(out, "");
    append_line(out, "<Result><Channel>" + xml_text(channel.name) + "</Channel>");
    // A value lookup replaces the unit's text; PRTG takes it on a Custom unit.
    if (!channel.unit.empty() || !channel.lookup.empty()) append_line(out, "<Unit>Custom</Unit>");
    if (!channel.unit.empty()) append_line(out, "<CustomUnit>" + xml_text(channel.unit) + "</CustomUnit>");
    // Without the flag PRTG shows a fraction as 0; with places, it follows them.
    if (channel.decimals ? *channel.decimals > 0 : is_floating(channel.value)) append_line(out, "<Float>1</Float>");
    if (channel.decimals) append_line(out, "<DecimalMode>All</DecimalMode>");
    limit_lines(out, channel.limits);
    if (!channel.lookup.empty()) append_line(out, "<ValueLookup>" + xml_text(channel.lookup) + "</ValueLookup>");
    if (!channel.warning.empty()) append_line(out, "<Warning>1</Warning>");
    append_line(out, "<Value>" + shown_text(channel) + "</Value></Result>");
}

struct EntryLines {
    std::string& out;
    int& channels;
    void operator()(const Channel& channel) const {
        if (++channels <= xml_channel_limit) channel_lines(out, channel);
    }
    void operator()(const DocumentError& error) const { error_lines(out, error.message); }
    void operator()(const ClosingText& closing) const {
        append_line(out, "");
        append_line(out, "<Text>" + xml_text(text::trimmed(closing.text)) + "</Text>");
    }
};

}  // namespace

std::string PrtgXml::document_text(const Document& doc) const {
    std::string out;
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
    int channels = 0;
    for (const Entry& entry : doc.entries) std::visit(EntryLines{out, channels}, entry);
    if (doc.footer) {
        append_line(out, "");
        append_line(out, "</Prtg>");
        append_line(out, "");
    } else if (doc.ended) {
        append_line(out, "</Prtg>");
    }
    return out;
}

}  // namespace report
