// The channels a run shows, known before it connects: for each walked area
// the channels in address order, each with its place in the area's bytes,
// its value type (or its bit), name and unit. A value's bit lines follow its
// channel; a word with bit lines and no word line shows only its bits. The
// plan sizes the request and, after the read, drives the decoding.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plc/areas.h"
#include "plc/item_read.h"
#include "profile/profile.h"
#include "selection/parameter_line.h"
#include "values/presentation.h"
#include "values/value_types.h"

namespace plan {

struct PlannedChannel {
    std::int64_t offset = 0;   // of its first byte in the area's bytes
    std::int64_t address = 0;  // its byte address in the controller
    values::ValueType type = values::ValueType::Int;
    std::string key;        // its address: "EW0", "DB10.DBX2.1"
    std::string name;       // "EW0: Boiler temperature", its key and its line's name
    std::string unit;       // empty: none
    int presentation = -1;  // its line's settings, in the area's presentations; -1: none
    int bit = -1;           // 0 to 7: a bit channel, of the byte at offset; -1: a value of the type
    std::size_t item = 0;   // "Lines": the item whose bytes offset is in
};

struct AreaPlan {
    plc::Area area = plc::Area::Input;
    std::vector<PlannedChannel> channels;
    // Apart from the channels: most lines have no settings.
    std::vector<values::Presentation> presentations;
};

struct ChannelPlan {
    std::vector<AreaPlan> areas;     // in the order they are walked
    std::int64_t window_bytes = 0;   // what the selection asks for, within the area's limit
    std::int64_t request_bytes = 0;  // what the read asks for: the window, or more for a wide last value
    bool capped = false;             // the area's byte limit cut the window

    // "Lines": the items to read (the lines of an area or data block whose
    // bytes lie within item_gap_bytes of each other share one), the channels
    // in the order of the profile, and per item its lines as their channels
    // are named ("DB99.DBW0: Tank level"), for a refusal.
    std::vector<plc::ReadItem> items;
    std::vector<PlannedChannel> line_channels;
    std::vector<values::Presentation> line_presentations;
    std::vector<std::string> item_lines;
};

// "Lines": bytes between two lines that one item reads rather than asking
// for two items.
inline constexpr std::int64_t item_gap_bytes = 32;

ChannelPlan plan_channels(const selection::Selection& selection, const profile::Profile& profile);

}  // namespace plan
