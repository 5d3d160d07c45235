/*
 * Turns one planned channel into a channel of the document. It decodes either one bit or a typed
 * value at the channel's offset in the given bytes, then applies its line's settings when it has
 * any. A value that is not a finite number, whether just decoded or after the settings, is written
 * to the trace log instead, and nothing is added.
 */
#include "plan/channel_values.h"

#include "trace/read_lines.h"

namespace plan {

void show_channel(const PlannedChannel& channel, std::span<const std::uint8_t> bytes,
                  const std::vector<values::Presentation>& presentations, document::Document& doc,
                  trace::TraceLog& log) {
    const bool bit = channel.bit >= 0;
    const values::Value value = bit ? values::decode_bit(bytes, channel.offset, channel.bit)
                                    : values::decode_value(bytes, channel.offset, channel.type);
    // A non-finite value stops the function before any channel is built, so the document never
    // holds it.
    if (!values::is_finite(value)) {
        trace::value_not_finite(log, channel.name, channel.type, bytes, channel.offset);
        return;
    }
    document::Channel shown;
    shown.name = channel.name;
    shown.key = channel.key;
    shown.type = bit ? document::bit_type : values::row_of(channel.type).name;
    shown.unit = channel.unit;
    shown.value = value;
    shown.bit = bit;
    // An index of -1 means the line has no settings: the decoded value and the planned unit are
    // shown as they are.
    if (channel.presentation < 0) {
        document::add_channel(doc, std::move(shown));
        return;
    }
    // The index refers to the vector the caller passes, which must be the same presentations list
    // the plan filled for this channel: the area's list, or line_presentations for "Lines".
    const values::Presentation& p = presentations[static_cast<std::size_t>(channel.presentation)];
    values::ShownValue presented = values::shown_value(value, p);
    // A scale can take a value beyond a double's range.
    if (!values::is_finite(presented.value)) {
        trace::value_not_finite(log, channel.name, channel.type, bytes, channel.offset);
        return;
    }
    shown.value = presented.value;
    shown.limits = p.limits;
    shown.text = std::move(presented.text);
    shown.decimals = p.decimals;
    shown.lookup = p.lookup;
    // A scaled bit shows other values than 0 and 1.
    shown.bit = bit && !p.scale;
    document::add_channel(doc, std::move(shown));
}

}  // namespace plan
