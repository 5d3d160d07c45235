#include "report/line_document.h"

#include "report/output_format.h"
#include "text/text.h"

namespace report {

std::string line_document(const Document& doc,
                          const std::function<void(std::string& out, const Channel&, int count)>& channel_lines) {
    std::string out;
    int count = 0;
    for (const Entry& entry : doc.entries) {
        if (const auto* channel = std::get_if<Channel>(&entry)) {
            channel_lines(out, *channel, ++count);
        } else if (const auto* error = std::get_if<DocumentError>(&entry)) {
            append_line(out, "# Error: " + text::trimmed(error->message));
        } else {
            append_line(out, "# " + text::trimmed(std::get<ClosingText>(entry).text));
        }
    }
    if (doc.early_error) append_line(out, *doc.early_error);
    if (doc.footer) append_line(out, "");
    return out;
}

}  // namespace report
