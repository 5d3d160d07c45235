#include "report/context_lines.h"

#include "report/line_document.h"
#include "report/value_text.h"

namespace report {

std::string channel_key(std::string_view channel_name) {
    std::string key(channel_name);
    for (char& c : key)
        if (std::string_view(" /\\[]*():").find(c) != std::string_view::npos) c = '_';
    return key;
}

std::string ContextLines::document_text(const Document& doc) const {
    return line_document(doc, [](std::string& out, const Channel& channel, int) {
        const std::string unit = channel.unit.empty() ? std::string("#") : channel.unit;
        append_line(out, "ConText." + channel_key(channel.name) + " " + shown_text(channel) + ", <" + channel.name +
                             " (" + unit + ")>");
    });
}

}  // namespace report
