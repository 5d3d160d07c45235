/*
 * Builds a Document step by step as the run goes. open_document marks the header, channels, errors
 * and closing text append entries in arrival order, and end_document or a failure closes it.
 * add_failure chooses the early or the fatal error by whether open_document ran.
 */
#include "formats/document.h"

#include "values/value_text.h"

namespace formats {

std::string shown_text(const Channel& channel) {
    // An empty text means no rounding was applied, so value_text of the raw value is shown.
    return channel.text.empty() ? values::value_text(channel.value) : channel.text;
}

std::string_view shown_unit(const Channel& channel) {
    if (channel.unit.empty()) return "#";
    return channel.unit;
}

void open_document(Document& doc) { doc.opened = true; }

void add_channel(Document& doc, std::string name, std::string unit, values::Value value) {
    Channel channel;
    channel.name = std::move(name);
    channel.unit = std::move(unit);
    channel.value = value;
    doc.entries.emplace_back(std::move(channel));
}

void add_channel(Document& doc, Channel channel) { doc.entries.emplace_back(std::move(channel)); }

void add_early_error(Document& doc, std::string_view message) {
    // An early error ends the document at once and is kept outside the entries.
    doc.ended = true;
    doc.early_error = std::string(message);
}

void add_error(Document& doc, std::string_view message) {
    doc.error = true;
    doc.entries.emplace_back(DocumentError{std::string(message)});
}

void add_fatal_error(Document& doc, std::string_view message) {
    // Goes through add_error, so the error flag and the entry exist before the document ends.
    add_error(doc, message);
    doc.ended = true;
}

void add_closing_text(Document& doc, std::string_view text) {
    doc.entries.emplace_back(ClosingText{std::string(text)});
}

void end_document(Document& doc) {
    doc.ended = true;
    doc.footer = true;
}

void add_failure(Document& doc, std::string_view message) {
    // Once the document has ended, a later failure adds nothing.
    if (doc.ended) return;
    if (doc.opened) {
        add_fatal_error(doc, message);
    } else {
        add_early_error(doc, message);
    }
}

void add_plain_line(Document& doc, std::string_view line) { doc.plain_lines.emplace_back(line); }

}  // namespace formats
