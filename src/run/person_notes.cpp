#include "run/person_notes.h"

#include <string>

#include "messages/diagnostic.h"

namespace run {

void tell(const StartUp& startup, formats::Document& doc, std::string_view text) {
    const formats::OutputFormat& format = output_format(startup);
    if (format.settings().notes_in_document)
        doc.notes.emplace_back(text);
    else
        messages::diagnostic(startup.program, text, format.settings().note_line_end);
}

void tell_again(const StartUp& startup, const formats::Document& doc, std::string_view text) {
    const formats::OutputFormat& format = output_format(startup);
    // A document that could not be written holds nothing for anyone.
    const bool lost = doc.written && !doc.delivered;
    if (format.settings().notes_in_document && !lost) return;
    messages::diagnostic(startup.program, text, format.settings().note_line_end);
}

}  // namespace run
