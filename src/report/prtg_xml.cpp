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

void channel_lines(std::string& out, const Channel& channel) {
    append_line(out, "");
    append_line(out, "<Result><Channel>" + xml_text(channel.name) + "</Channel>");
    if (!channel.unit.empty()) {
        append_line(out, "<Unit>Custom</Unit>");
        append_line(out, "<CustomUnit>" + xml_text(channel.unit) + "</CustomUnit>");
    }
    // Without the flag PRTG shows a fraction as 0.
    if (is_floating(channel.value)) append_line(out, "<Float>1</Float>");
    append_line(out, "<Value>" + value_text(channel.value) + "</Value></Result>");
}

struct EntryLines {
    std::string& out;
    void operator()(const Channel& channel) const { channel_lines(out, channel); }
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
    for (const Entry& entry : doc.entries) std::visit(EntryLines{out}, entry);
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
