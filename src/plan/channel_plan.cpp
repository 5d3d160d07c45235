#include "plan/channel_plan.h"

#include <algorithm>
#include <array>
#include <tuple>

#include "text/text.h"

namespace plan {

using profile::bit_unit;
using profile::line_offset_limit;
using profile::Profile;
using profile::ProfileLine;
using selection::Selection;

namespace {

// The area's bit lines within the window, in address order.
std::vector<const ProfileLine*> bits_in_window(const Profile& profile, plc::Area area, std::int64_t window_bytes) {
    std::vector<const ProfileLine*> bits;
    for (const ProfileLine& line : profile.lines)
        if (line.bit >= 0 && line.area == area && line.offset < window_bytes) bits.push_back(&line);
    std::sort(bits.begin(), bits.end(), [](const ProfileLine* a, const ProfileLine* b) {
        return a->offset != b->offset ? a->offset < b->offset : a->bit < b->bit;
    });
    return bits;
}

// Its line's settings, in the area's presentations.
void present(PlannedChannel& channel, const ProfileLine& line, AreaPlan& plan) {
    if (!line.presentation) return;
    channel.presentation = static_cast<int>(plan.presentations.size());
    plan.presentations.push_back(*line.presentation);
}

// The channel's key, its address, and its name: the key and its line's name.
void name_channel(PlannedChannel& channel, std::string key, std::string_view line_name) {
    channel.name = key;
    channel.name.append(": ").append(line_name);
    channel.key = std::move(key);
}

// A bit line's unit, or the bit's when it gives none.
std::string bit_unit_of(const ProfileLine& line) {
    return line.unit && !line.unit->empty() ? *line.unit : std::string(bit_unit);
}

PlannedChannel bit_channel(const ProfileLine& line, const std::string& prefix, std::int64_t first, AreaPlan& plan) {
    PlannedChannel channel;
    channel.offset = line.offset;
    channel.address = first + line.offset;
    channel.bit = line.bit;
    channel.unit = bit_unit_of(line);
    name_channel(channel, prefix + text::decimal_text(channel.address) + "." + text::decimal_text(line.bit), line.name);
    present(channel, line, plan);
    return channel;
}

// The unit a word channel shows: its line's, or the type's name for a line
// without a unit part, whenever the parameter line overrides the type, and
// for every data-block word (its line's name is cut at the first ";", which
// stored profiles rely on).
std::string word_unit(const ProfileLine* line, values::ValueType type, bool overridden, bool data_block) {
    if (!line || !line->unit || overridden || data_block) return std::string(values::row_of(type).name);
    return *line->unit;
}

AreaPlan plan_area(const plc::AreaRow& row, const Selection& s, const Profile& profile, std::int64_t last,
                   std::int64_t& walked_end) {
    const bool data_block = row.area == plc::Area::DataBlock;
    const std::string channel_prefix = plc::channel_prefix_of(row, s.data_block);
    AreaPlan plan{row.area, {}, {}};
    const std::int64_t first = s.start_address;
    // Bits show in the walk of one area, within its window.
    const std::vector<const ProfileLine*> bits =
        s.walks_overview ? std::vector<const ProfileLine*>() : bits_in_window(profile, row.area, last - first + 1);
    auto next_bit = bits.begin();
    const std::string bit_prefix = bits.empty() ? std::string() : plc::bit_channel_prefix_of(row, s.data_block);
    plan.channels.reserve(static_cast<std::size_t>(std::max<std::int64_t>(0, (last - first) / 2 + 1)) + bits.size());
    // The area's word lines by offset, found once.
    std::array<const ProfileLine*, line_offset_limit> word_at{};
    std::size_t presented = 0;
    for (const ProfileLine& line : profile.lines) {
        if (line.bit >= 0 || line.area != row.area) continue;
        word_at[static_cast<std::size_t>(line.offset)] = &line;
        presented += line.presentation.has_value();
    }
    plan.presentations.reserve(presented);
    const bool overridden = s.type_override.has_value();
    for (std::int64_t address = first; address <= last;) {
        const std::int64_t offset = address - first;
        const ProfileLine* line = offset < line_offset_limit ? word_at[static_cast<std::size_t>(offset)] : nullptr;
        const values::ValueType type = overridden ? *s.type_override : line ? line->type : values::ValueType::Int;
        PlannedChannel channel{offset, address, type, {}, {}, word_unit(line, type, overridden, data_block), -1, -1};
        name_channel(channel, channel_prefix + text::decimal_text(address), line ? line->name : std::string_view());
        const std::int64_t end = offset + values::row_of(type).bytes;
        // A word with bits shows when a line names it.
        if (next_bit == bits.end() || (*next_bit)->offset >= end || line) {
            if (line) present(channel, *line, plan);
            plan.channels.push_back(std::move(channel));
        }
        for (; next_bit != bits.end() && (*next_bit)->offset < end; ++next_bit)
            plan.channels.push_back(bit_channel(**next_bit, bit_prefix, first, plan));
        address += values::row_of(type).bytes;
        walked_end = std::max(walked_end, address - first);
    }
    return plan;
}

// A line's byte range, its first byte at offset.
std::int64_t width_of(const ProfileLine& line) { return line.bit >= 0 ? 1 : values::row_of(line.type).bytes; }

ChannelPlan plan_lines(const Profile& profile) {
    ChannelPlan plan;
    const std::vector<ProfileLine>& lines = profile.lines;
    // The lines by area, block and first byte: neighbours share an item.
    std::vector<std::size_t> order(lines.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    const auto key = [&](std::size_t i) { return std::tuple(lines[i].area, lines[i].block, lines[i].offset); };
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    std::vector<std::size_t> item_of(lines.size());
    for (const std::size_t i : order) {
        const ProfileLine& line = lines[i];
        const std::int64_t end = line.offset + width_of(line);
        plc::ReadItem* last = plan.items.empty() ? nullptr : &plan.items.back();
        const bool joins = last && last->area == line.area && last->block == line.block &&
                           line.offset - (last->start + last->bytes) <= item_gap_bytes &&
                           std::max(end, last->start + last->bytes) - last->start <= plc::max_item_bytes;
        if (joins) {
            last->bytes = std::max(end, last->start + last->bytes) - last->start;
        } else {
            plan.items.push_back({line.area, line.block, line.offset, end - line.offset});
            plan.item_lines.emplace_back();
        }
        item_of[i] = plan.items.size() - 1;
    }
    plan.line_channels.reserve(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ProfileLine& line = lines[i];
        const plc::AreaRow& row = plc::row_of(line.area);
        const bool bit = line.bit >= 0;
        PlannedChannel channel;
        channel.item = item_of[i];
        channel.offset = line.offset - plan.items[channel.item].start;
        channel.address = line.offset;
        channel.bit = line.bit;
        channel.type = line.type;
        std::string key =
            (bit ? plc::bit_channel_prefix_of(row, line.block) : plc::channel_prefix_of(row, line.block)) +
            text::decimal_text(line.offset);
        if (bit) key.append(".").append(text::decimal_text(line.bit));
        name_channel(channel, std::move(key), line.name);
        // Every line shows its unit, whatever its area.
        channel.unit = bit ? bit_unit_of(line) : line.unit ? *line.unit : std::string(values::row_of(line.type).name);
        if (line.presentation) {
            channel.presentation = static_cast<int>(plan.line_presentations.size());
            plan.line_presentations.push_back(*line.presentation);
        }
        std::string& named = plan.item_lines[channel.item];
        if (!named.empty()) named += "; ";
        named += channel.name;
        plan.line_channels.push_back(std::move(channel));
    }
    return plan;
}

}  // namespace

ChannelPlan plan_channels(const Selection& s, const Profile& profile) {
    if (s.reads_lines) return plan_lines(profile);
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

}  // namespace plan
