#include "settings/channel_plan.h"

#include <algorithm>
#include <array>

#include "settings/bit_lines.h"
#include "text/text.h"

namespace settings {

namespace {

using text::copy;
using text::position_of;

// The channel's name after its address, and its unit, from the name text of
// its word line: "Name;unit;..." or "Name" (the unit is then the type's
// name, as it is whenever the parameter line overrides the type).
void name_and_unit(std::string_view name_text, values::ValueType type, bool overridden, std::string& display,
                   std::string& unit) {
    const std::string type_name(values::row_of(type).name);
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

// The area's bit lines within the window, in address order.
std::vector<const BitLine*> bits_in_window(const Profile& profile, plc::Area area, std::int64_t window_bytes) {
    std::vector<const BitLine*> bits;
    for (const BitLine& b : profile.bits)
        if (b.area == area && b.offset < window_bytes) bits.push_back(&b);
    std::sort(bits.begin(), bits.end(), [](const BitLine* a, const BitLine* b) {
        return a->offset != b->offset ? a->offset < b->offset : a->bit < b->bit;
    });
    return bits;
}

PlannedChannel bit_channel(const BitLine& line, const std::string& prefix, std::int64_t first, AreaPlan& plan) {
    PlannedChannel channel;
    channel.offset = line.offset;
    channel.address = first + line.offset;
    channel.bit = line.bit;
    std::string display;
    bit_name_and_unit(line.name_text, display, channel.unit);
    channel.name = prefix + text::decimal_text(channel.address) + "." + text::decimal_text(line.bit) + ": " + display;
    if (line.presentation) {
        channel.presentation = static_cast<int>(plan.presentations.size());
        plan.presentations.push_back(*line.presentation);
    }
    return channel;
}

AreaPlan plan_area(const plc::AreaRow& row, const Selection& s, const Profile& profile, std::int64_t last,
                   std::int64_t& walked_end) {
    const bool data_block = row.area == plc::Area::DataBlock;
    const auto& names = profile.names_of(row.area);
    const std::string channel_prefix =
        data_block ? "DB" + text::decimal_text(s.data_block) + ".DBW" : std::string(row.channel_prefix);
    AreaPlan plan{row.area, {}, {}};
    const std::int64_t first = s.start_address;
    // Bits show in the walk of one area, within its window.
    const std::vector<const BitLine*> bits = profile.bits.empty() || s.walks_overview
                                                 ? std::vector<const BitLine*>()
                                                 : bits_in_window(profile, row.area, last - first + 1);
    auto next_bit = bits.begin();
    const std::string bit_prefix = bits.empty() ? std::string()
                                   : data_block ? "DB" + text::decimal_text(s.data_block) + ".DBX"
                                                : std::string(row.bit_channel_prefix);
    plan.channels.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, (last - first) / 2 + 1)) + bits.size());
    // The area's word settings by offset, found once.
    std::array<const WordSettings*, name_table_size> settings_at{};
    for (const WordSettings& w : profile.word_settings)
        if (w.area == row.area && w.offset >= 0 && w.offset < name_table_size)
            settings_at[static_cast<std::size_t>(w.offset)] = &w;
    plan.presentations.reserve(profile.word_settings.size());
    for (std::int64_t address = first; address <= last;) {
        const std::int64_t offset = address - first;
        const std::string& name_text =
            offset < static_cast<std::int64_t>(names.size()) ? names[static_cast<std::size_t>(offset)] : "";
        const WordSettings* settings =
            offset < name_table_size ? settings_at[static_cast<std::size_t>(offset)] : nullptr;
        const bool overridden = s.type_override.has_value();
        // A line with settings gives its type from its whole text.
        const values::ValueType type = overridden ? *s.type_override
                                       : settings ? settings->type
                                                  : values::named_type(name_text, data_block);
        // A data-block word shows only its name; the rest after ";" is dropped.
        const std::string shown = data_block ? copy(name_text, 1, position_of(";", name_text + ";") - 1) : name_text;
        PlannedChannel channel{offset, address, type, {}, {}, -1, -1};
        std::string display;
        name_and_unit(shown, type, overridden, display, channel.unit);
        channel.name = channel_prefix + text::decimal_text(address) + ": " + display;
        const std::int64_t end = offset + values::row_of(type).bytes;
        // A word with bits shows when a line names it.
        if (next_bit == bits.end() || (*next_bit)->offset >= end || profile.has_word_line(row.area, offset)) {
            if (settings) {
                channel.presentation = static_cast<int>(plan.presentations.size());
                plan.presentations.push_back(settings->presentation);
            }
            plan.channels.push_back(std::move(channel));
        }
        for (; next_bit != bits.end() && (*next_bit)->offset < end; ++next_bit)
            plan.channels.push_back(bit_channel(**next_bit, bit_prefix, first, plan));
        address += values::row_of(type).bytes;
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

}  // namespace settings
