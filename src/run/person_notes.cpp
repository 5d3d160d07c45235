#include "run/person_notes.h"

#include <string>

#include "messages/diagnostic.h"

namespace run {

namespace {

// A line on standard error ends as every line of the programs has, CR LF,
// but for a format that keeps its notes in its document: there its lines
// end as that document's.
std::string_view note_line_end(const formats::FormatSettings& settings) {
    return settings.notes_in_document ? settings.line_end : "\r\n";
}

}  // namespace

void tell(const StartUp& startup, document::Document& doc, std::string_view text) {
    const formats::OutputFormat& format = output_format(startup);
    if (format.settings().notes_in_document)
        doc.notes.emplace_back(text);
    else
        messages::diagnostic(startup.program, text, note_line_end(format.settings()));
}

void tell_again(const StartUp& startup, const document::Document& doc, std::string_view text) {
    const formats::OutputFormat& format = output_format(startup);
    // A document that could not be written holds nothing for anyone.
    const bool lost = doc.written && !doc.delivered;
    if (format.settings().notes_in_document && !lost) return;
    messages::diagnostic(startup.program, text, note_line_end(format.settings()));
}

}  // namespace run
