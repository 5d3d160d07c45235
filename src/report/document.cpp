#include "report/document.h"

namespace report {

void document_header(Document& doc) { doc.opened = true; }

void channel_output(Document& doc, std::string name, std::string unit, Value value) {
    Channel channel;
    channel.name = std::move(name);
    channel.unit = std::move(unit);
    channel.value = value;
    doc.entries.emplace_back(std::move(channel));
}

void channel_output(Document& doc, Channel channel) { doc.entries.emplace_back(std::move(channel)); }

void early_error_output(Document& doc, std::string_view message) {
    doc.ended = true;
    doc.early_error = std::string(message);
}

void document_error_output(Document& doc, std::string_view message) {
    doc.error = true;
    doc.entries.emplace_back(DocumentError{std::string(message)});
}

void fatal_error_output(Document& doc, std::string_view message) {
    document_error_output(doc, message);
    doc.ended = true;
}

void closing_text_line(Document& doc, std::string_view text) {
    doc.entries.emplace_back(ClosingText{std::string(text)});
}

void document_footer(Document& doc) {
    doc.ended = true;
    doc.footer = true;
}

void failure_output(Document& doc, std::string_view message) {
    if (doc.ended) return;
    if (doc.opened) {
        fatal_error_output(doc, message);
    } else {
        early_error_output(doc, message);
    }
}

void plain_line(Document& doc, std::string_view line) { doc.plain_lines.emplace_back(line); }

}  // namespace report
