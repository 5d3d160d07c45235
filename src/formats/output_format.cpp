/*
 * Renders a document for standard output. If the document has plain lines, they are written alone.
 * Otherwise the format's document_text is used, with channels past the format's cap dropped first.
 * channels_left_out uses the same cap, so its count matches what render drops.
 */
#include "formats/output_format.h"

#include <algorithm>

namespace formats {

namespace {

bool is_channel(const document::Entry& entry) { return std::holds_alternative<document::Channel>(entry); }

// The document without its channels past the cap.
document::Document capped(const document::Document& doc, int cap) {
    document::Document shown = doc;
    int channels = 0;
    // Channels are counted in entry order, and each one from cap+1 on is erased. Other entries
    // keep their places: with cap 2 and entries C, E, C, C, only the last C goes.
    std::erase_if(shown.entries, [&](const document::Entry& entry) { return is_channel(entry) && ++channels > cap; });
    return shown;
}

}  // namespace

void append_line(std::string& out, std::string_view line, std::string_view line_end) {
    out.append(line);
    out.append(line_end);
}

int OutputFormat::channels_left_out(const document::Document& doc) const {
    const int cap = settings_.channel_cap;
    if (cap <= 0) return 0;
    const auto channels = std::count_if(doc.entries.begin(), doc.entries.end(), is_channel);
    return channels > cap ? static_cast<int>(channels - cap) : 0;
}

std::string OutputFormat::render(const document::Document& doc) const {
    if (doc.plain_lines.empty()) {
        // Few documents reach the cap: only those are copied.
        if (channels_left_out(doc) > 0) return document_text(capped(doc, settings_.channel_cap));
        return document_text(doc);
    }
    std::string out;
    for (const std::string& line : doc.plain_lines) append_line(out, line, settings_.line_end);
    return out;
}

}  // namespace formats
