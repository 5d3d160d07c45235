#include "report/statistic_lines.h"

#include "report/line_document.h"
#include "report/value_text.h"

namespace report {

std::string StatisticLines::document_text(const Document& doc) const {
    return line_document(doc, [](std::string& out, const Channel& channel, int count) {
        if (count > statistic_channel_limit) return;
        const std::string unit = channel.unit.empty() ? std::string("#") : channel.unit;
        append_line(out, "Message." + channel.name + ": " + channel.name + " (" + unit + ")");
        append_line(out, "Statistic." + channel.name + ": " + shown_text(channel));
        append_line(out, "");
    });
}

}  // namespace report
