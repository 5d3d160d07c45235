#include "run/channel_plan.h"

#include <algorithm>

#include "text/text.h"

namespace run {

namespace {

using text::copy;
using text::position_of;

// The channel's name after its address, and its unit, from the name text of
// its word line: "Name;unit;..." or "Name" (the unit is then the type's
// name, as it is whenever the parameter line overrides the type).
void name_and_unit(std::string_view name_text, report::ValueType type, bool overridden, std::string& display,
                   std::string& unit) {
    const std::string type_name(report::row_of(type).name);
    unit = type_name;
    const int semicolon = position_of(";", name_text);
    if (semicolon > 0) {
        unit = text::tail_up_to_99(name_text, semicolon + 1);
        display = copy(name_text, 1, semicolon - 1);
        const int second = position_of(";", unit);
        if (second > 0) unit = copy(unit, 1, second - 1);
    } else {
        display = std::string(name_text);
    }
    if (overridden) unit = type_name;
}

AreaPlan plan_area(const plc::AreaRow& row, const Selection& s, const Profile& profile, std::int64_t last,
                   std::int64_t& walked_end) {
    const bool data_block = row.area == plc::Area::DataBlock;
    const auto& names = profile.names_of(row.area);
    const std::string channel_prefix =
        data_block ? "DB" + text::decimal_text(s.data_block) + ".DBW" : std::string(row.channel_prefix);
    AreaPlan plan{row.area, {}, {}};
    const std::int64_t first = s.start_address;
    plan.channels.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, (last - first) / 2 + 1)));
    for (std::int64_t address = first; address <= last;) {
        const std::int64_t offset = address - first;
        const std::string& name_text =
            offset < static_cast<std::int64_t>(names.size()) ? names[static_cast<std::size_t>(offset)] : "";
        const WordSettings* settings = profile.settings_of(row.area, offset);
        const bool overridden = s.type_override.has_value();
        // A line with settings gives its type from its whole text.
        const report::ValueType type =
            overridden ? *s.type_override
                       : report::named_type(settings ? std::string_view(settings->name_text) : name_text, data_block);
        // A data-block word shows only its name; the rest after ";" is dropped.
        const std::string shown = data_block ? copy(name_text, 1, position_of(";", name_text + ";") - 1) : name_text;
        PlannedChannel channel{offset, address, type, {}, {}, -1};
        std::string display;
        name_and_unit(shown, type, overridden, display, channel.unit);
        channel.name = channel_prefix + text::decimal_text(address) + ": " + display;
        if (settings) {
            channel.presentation = static_cast<int>(plan.presentations.size());
            plan.presentations.push_back(settings->presentation);
        }
        plan.channels.push_back(std::move(channel));
        address += report::row_of(type).bytes;
        walked_end = std::max(walked_end, address - first);
    }
    return plan;
}

}  // namespace

ChannelPlan plan_channels(const Selection& s, const Profile& profile) {
    ChannelPlan plan;
    plan.window_bytes = 2 * static_cast<std::int64_t>(s.word_count);
    // One area alone is read within its limit; the overview reads one word.
    if (!s.walks_overview && s.walked.size() == 1) {
        const std::int64_t limit = plc::row_of(s.walked.front()).byte_limit;
        if (limit > 0 && plan.window_bytes > limit) {
            plan.window_bytes = limit;
            plan.capped = true;
        }
    }
    const std::int64_t last = s.walks_overview ? s.start_address : s.start_address + plan.window_bytes - 1;
    // A 32-bit value at the end of the window is read whole: the request grows.
    std::int64_t walked_end = 0;
    for (const plc::Area area : s.walked)
        plan.areas.push_back(plan_area(plc::row_of(area), s, profile, last, walked_end));
    plan.request_bytes = std::max(plan.window_bytes, walked_end);
    return plan;
}

}  // namespace run
