/*
 * Walks the entries in order. Channels go to the caller's callback, while errors and closing texts
 * are written here as "#" comment lines.
 */
#include "formats/line_document.h"

#include "formats/output_format.h"
#include "text/text.h"

namespace formats {

std::string line_document(const document::Document& doc, std::string_view line_end,
                          const std::function<void(std::string& out, const document::Channel&)>& append_channel) {
    std::string out;
    for (const document::Entry& entry : doc.entries) {
        if (const auto* channel = std::get_if<document::Channel>(&entry)) {
            append_channel(out, *channel);
        } else if (const auto* error = std::get_if<document::DocumentError>(&entry)) {
            append_line(out, "# Error: " + text::trimmed(error->message), line_end);
        } else {
            // An entry that is neither a channel nor an error is taken to be a closing text.
            append_line(out, "# " + text::trimmed(std::get<document::ClosingText>(entry).text), line_end);
        }
    }
    // The early error is written as it stands, without "# Error: ", after any entries.
    if (doc.early_error) append_line(out, *doc.early_error, line_end);
    // An orderly end adds one empty line after everything else.
    if (doc.ended_in_order) append_line(out, "", line_end);
    return out;
}

}  // namespace formats
