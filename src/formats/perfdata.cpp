/*
 * Builds one channel's performance data entry: a quoted label, the shown value, warn and crit
 * ranges, then min and max. The value carries its unit only when is_known_uom accepts it; any
 * other non-empty unit goes into the label instead, so a unit shows in one place only.
 */
#include "formats/perfdata.h"

#include <array>

#include "values/value_text.h"

namespace formats {

void replace_separator(std::string& text) {
    for (char& c : text)
        if (c == perfdata_separator) c = separator_stand_in;
}

bool is_known_uom(std::string_view unit) {
    static constexpr std::array<std::string_view, 10> known{"%", "s", "ms", "us", "B", "KB", "MB", "GB", "TB", "c"};
    for (std::string_view uom : known)
        if (unit == uom) return true;
    return false;
}

std::string perfdata_label(const document::Channel& channel) {
    std::string label = channel.name;
    if (!channel.unit.empty() && !is_known_uom(channel.unit)) label += " [" + channel.unit + "]";
    for (char& c : label)
        if (c == '\'' || c == '=' || c == perfdata_separator) c = '_';
    return "'" + label + "'";
}

std::string perfdata_range(std::optional<double> above, std::optional<double> below) {
    if (!above && !below) return "";
    const std::string low = below ? values::limit_text(*below) : "~";
    // An upper limit of 80 with a lower limit of 10 gives "10:80". The limits are written through
    // limit_text.
    return low + ":" + (above ? values::limit_text(*above) : "");
}

std::string perfdata(const document::Channel& channel) {
    const values::Limits& l = channel.limits;
    std::string out = perfdata_label(channel) + "=" + document::shown_text(channel);
    if (is_known_uom(channel.unit)) out += channel.unit;
    out += ';';
    out += perfdata_range(l.warn.high, l.warn.low);
    out += ';';
    out += perfdata_range(l.error.high, l.error.low);
    // A bit channel gets min 0 and max 1. Other channels leave both empty but keep both
    // separators.
    out += channel.bit ? ";0;1" : ";;";
    return out;
}

}  // namespace formats
