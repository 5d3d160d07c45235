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

// An element with text on a line of its own: <Name>text</Name>.
void element_line(std::string& out, std::string_view element, std::string_view text) {
    out += '<';
    out += element;
    out += '>';
    append_xml_text(out, text);
    out += "</";
    out += element;
    out += ">\r\n";
}

// PRTG sets a channel's limits from these when it creates the channel; the
// numbers are the shortest decimals that read back as the limits.
void limit_lines(std::string& out, const Limits& limits) {
    if (!limits.any()) return;
    out += "<LimitMode>1</LimitMode>\r\n";
    const auto line = [&out](std::string_view element, const std::optional<double>& limit) {
        if (!limit) return;
        out += '<';
        out += element;
        out += '>';
        append_number_text(out, *limit);
        out += "</";
        out += element;
        out += ">\r\n";
    };
    line("LimitMaxError", limits.error_above);
    line("LimitMaxWarning", limits.warn_above);
    line("LimitMinWarning", limits.warn_below);
    line("LimitMinError", limits.error_below);
}

// Appended in place: a document of 50 channels has some 500 lines.
void channel_lines(std::string& out, const Channel& channel) {
    out += "\r\n<Result>";
    element_line(out, "Channel", channel.name);
    // A value lookup replaces the unit's text; PRTG takes it on a Custom unit.
    if (!channel.unit.empty() || !channel.lookup.empty()) out += "<Unit>Custom</Unit>\r\n";
    if (!channel.unit.empty()) element_line(out, "CustomUnit", channel.unit);
    // Without the flag PRTG shows a fraction as 0; with places, it follows them.
    if (channel.decimals ? *channel.decimals > 0 : is_floating(channel.value)) out += "<Float>1</Float>\r\n";
    if (channel.decimals) out += "<DecimalMode>All</DecimalMode>\r\n";
    limit_lines(out, channel.limits);
    if (!channel.lookup.empty()) element_line(out, "ValueLookup", channel.lookup);
    if (!channel.warning.empty()) out += "<Warning>1</Warning>\r\n";
    out += "<Value>";
    append_shown_text(out, channel);
    out += "</Value></Result>\r\n";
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
    // Room for channels of a few settings each, taken once.
    out.reserve(64 + 256 * doc.entries.size());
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
