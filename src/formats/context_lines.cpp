/*
 * Renders the document as ConText lines through line_document, which writes the error and closing
 * lines; this file adds only each channel's line.
 */
#include "formats/context_lines.h"

#include "formats/line_document.h"
#include "values/value_text.h"

namespace formats {

// Each listed character becomes one '_', so the length stays the same: "EW0: Boiler temperature"
// gives "EW0__Boiler_temperature".
std::string context_name(std::string_view channel_name) {
    std::string key(channel_name);
    for (char& c : key)
        if (std::string_view(" /\\[]*():").find(c) != std::string_view::npos) c = '_';
    return key;
}

std::string ContextLines::document_text(const document::Document& doc) const {
    const std::string_view end = settings().line_end;
    // A channel gives "ConText.EW0__Pressure 300, <EW0: Pressure (bar)>", and "#" in the
    // parentheses when it has no unit.
    return line_document(doc, end, [end](std::string& out, const document::Channel& channel) {
        append_line(out,
                    "ConText." + context_name(channel.name) + " " + document::shown_text(channel) + ", <" +
                        channel.name + " (" + std::string(document::shown_unit(channel)) + ")>",
                    end);
    });
}

}  // namespace formats
