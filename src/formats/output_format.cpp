#include "formats/output_format.h"

#include <algorithm>

namespace formats {

using document::Channel;
using document::Document;
using document::Entry;

namespace {

bool is_channel(const Entry& entry) { return std::holds_alternative<Channel>(entry); }

// The document without its channels past the cap.
Document capped(const Document& doc, int cap) {
    Document shown = doc;
    int channels = 0;
    std::erase_if(shown.entries, [&](const Entry& entry) { return is_channel(entry) && ++channels > cap; });
    return shown;
}

}  // namespace

void append_line(std::string& out, std::string_view line, std::string_view line_end) {
    out.append(line);
    out.append(line_end);
}

std::string OutputFormat::render(const Document& doc) const {
    if (doc.plain_lines.empty()) {
        const int cap = settings_.channel_cap;
        // Few documents reach the cap: only those are copied.
        if (cap > 0 && std::count_if(doc.entries.begin(), doc.entries.end(), is_channel) > cap)
            return document_text(capped(doc, cap));
        return document_text(doc);
    }
    std::string out;
    for (const std::string& line : doc.plain_lines) append_line(out, line, settings_.line_end);
    return out;
}

}  // namespace formats
