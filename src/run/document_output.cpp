#include "run/document_output.h"

#include "platform/platform.h"
#include "text/failure.h"

namespace run {

void flush_document(document::Document& doc, const formats::OutputFormat& format, const std::string& file) {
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

}  // namespace run
