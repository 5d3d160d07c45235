#include "formats/output_format.h"

#include <algorithm>

#include "platform/platform.h"
#include "text/failure.h"

namespace formats {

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

void flush_document(Document& doc, const OutputFormat& format, const std::string& file) {
    if (doc.written) return;
    doc.written = true;
    const std::string text = format.render(doc);
    // Help and the version are for whoever asked, not for the file.
    if (!file.empty() && doc.plain_lines.empty()) {
        std::string error;
        if (!platform::replace_file(file, text, error)) {
            std::string message = "cannot write ";
            message.append(file).append(": ").append(error);
            throw IoFailure(message);
        }
    } else if (!text.empty() && !platform::write_stdout(text.data(), text.size())) {
        throw IoFailure("cannot write to standard output");
    }
    doc.delivered = true;
}

void append_line(std::string& out, std::string_view line, std::string_view line_end) {
    out.append(line);
    out.append(line_end);
}

int OutputFormat::channels_left_out(const Document& doc) const {
    const int cap = settings_.channel_cap;
    if (cap <= 0) return 0;
    const auto channels = std::count_if(doc.entries.begin(), doc.entries.end(), is_channel);
    return channels > cap ? static_cast<int>(channels - cap) : 0;
}

std::string OutputFormat::render(const Document& doc) const {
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
