/*
 * Writes each channel as three lines: "Message.Temp: Temp (°C)" with the shown unit, a Statistic
 * line with the shown text, and a blank line. line_document handles the rest of the document.
 */
#include "formats/statistic_lines.h"

#include "formats/line_document.h"
#include "values/value_text.h"

namespace formats {

std::string StatisticLines::document_text(const document::Document& doc) const {
    const std::string_view end = settings().line_end;
    return line_document(doc, end, [end](std::string& out, const document::Channel& channel) {
        const std::string unit(document::shown_unit(channel));
        append_line(out, "Message." + channel.name + ": " + channel.name + " (" + unit + ")", end);
        append_line(out, "Statistic." + channel.name + ": " + document::shown_text(channel), end);
        append_line(out, "", end);
    });
}

}  // namespace formats
