#include "report/sensor_output.h"

#include "platform/platform.h"
#include "report/xml_text.h"
#include "text/failure.h"
#include "text/text.h"

namespace report {

namespace {

void line(Document& doc, std::string_view text) {
    doc.text.append(text);
    doc.text.append("\r\n");
}

// The monitor parses the XML flavour as XML: a bare "&" or "<", a byte of
// another code page or a control character in a name or message would make
// the whole document unreadable for it.
std::string xml_escaped(std::string_view s) { return xml_text(s); }

bool is_xml(const Document& doc) { return doc.flavour == Flavour::Xml; }

// Values of 32768 and more are 16-bit words to be read as negative numbers.
std::string signed_value(std::string_view value_text) {
    const std::int32_t v = text::parse_integer(value_text);
    return v >= 32768 ? text::decimal_text(static_cast<std::int64_t>(v) - 65536) : std::string(value_text);
}

void error_lines(Document& doc, std::string_view message) {
    const std::string m = text::trimmed(message);
    if (is_xml(doc)) {
        line(doc, "<Error>1</Error>");
        line(doc, "<Text>" + xml_escaped(m) + "</Text>");
        line(doc, "");
    } else {
        line(doc, "# Error: " + m);
    }
}

}  // namespace

std::string channel_key(std::string_view channel_name) {
    std::string key(channel_name);
    for (char& c : key)
        if (std::string_view(" /\\[]*():").find(c) != std::string_view::npos) c = '_';
    return key;
}

void document_header(Document& doc) {
    doc.opened = true;
    if (!is_xml(doc)) return;
    line(doc, "");
    line(doc, "<Prtg>");
}

void channel_output(Document& doc, std::string_view channel_name, std::string_view value_text,
                    std::string_view unit_text, ValueShape shape) {
    ++doc.channel_counter;
    const std::string value = shape == ValueShape::Word16 ? signed_value(value_text) : std::string(value_text);
    const std::string unit = unit_text.empty() ? std::string("#") : std::string(unit_text);
    switch (doc.flavour) {
        case Flavour::Xml:
            line(doc, "");
            line(doc, "<Result><Channel>" + xml_escaped(channel_name) + "</Channel>");
            if (!unit_text.empty()) {
                line(doc, "<Unit>Custom</Unit>");
                line(doc, "<CustomUnit>" + xml_escaped(unit_text) + "</CustomUnit>");
            }
            if (shape == ValueShape::Float) line(doc, "<Float>1</Float>");
            line(doc, "<Value>" + value + "</Value></Result>");
            break;
        case Flavour::Statistic:
            if (doc.channel_counter > 10) return;
            line(doc, "Message." + std::string(channel_name) + ": " + std::string(channel_name) + " (" + unit + ")");
            line(doc, "Statistic." + std::string(channel_name) + ": " + value);
            line(doc, "");
            break;
        case Flavour::ConText:
            line(doc, "ConText." + channel_key(channel_name) + " " + value + ", <" + std::string(channel_name) + " (" +
                          unit + ")>");
            break;
    }
}

void early_error_output(Document& doc, std::string_view message) {
    doc.ended = true;
    if (!is_xml(doc)) {
        line(doc, message);
        return;
    }
    line(doc, "<Prtg>");
    line(doc, "");
    line(doc, "<Error>1</Error>");
    line(doc, "<Text>" + xml_escaped(text::trimmed(message)) + "</Text>");
    line(doc, "");
    line(doc, "</Prtg>");
}

void document_error_output(Document& doc, std::string_view message) {
    doc.error = true;
    error_lines(doc, message);
}

void fatal_error_output(Document& doc, std::string_view message) {
    doc.error = true;
    doc.ended = true;
    error_lines(doc, message);
    if (is_xml(doc)) line(doc, "</Prtg>");
}

void closing_text_line(Document& doc, std::string_view text) {
    const std::string t = text::trimmed(text);
    if (is_xml(doc)) {
        line(doc, "");
        line(doc, "<Text>" + xml_escaped(t) + "</Text>");
    } else {
        line(doc, "# " + t);
    }
}

void document_footer(Document& doc) {
    doc.ended = true;
    line(doc, "");
    if (!is_xml(doc)) return;
    line(doc, "</Prtg>");
    line(doc, "");
}

void failure_output(Document& doc, std::string_view message) {
    if (doc.ended) return;
    if (doc.opened) {
        fatal_error_output(doc, message);
    } else {
        early_error_output(doc, message);
    }
}

void plain_line(Document& doc, std::string_view text) { line(doc, text); }

void flush_document(Document& doc) {
    if (doc.text.empty()) return;
    const bool ok = platform::write_stdout(doc.text.data(), doc.text.size());
    doc.text.clear();
    if (!ok) throw IoFailure("cannot write to standard output");
}

}  // namespace report
