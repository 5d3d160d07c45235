// The memory areas a run can show, in one table: how the parameter line and
// the profile name them, how the trace and the channels show them, and how
// the read asks for them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "text/text.h"

namespace plc {

enum class Area { Input, Output, Merker, DataBlock };

// The items of the one multi-variable read: the three byte areas, a timer, a
// counter and one data block, all at the same window.
enum Item { Inputs, Outputs, Merkers, Timers, Counters, DataBlock, item_count };

struct AreaRow {
    Area area;
    std::string_view keyword;             // in the parameter line: collects the area's word lines
    std::string_view walk_word;           // the area token that walks it (a data block's begins with it)
    std::string_view profile_prefix;      // of its word lines ("* DW": a data-block line as the filter sees it)
    std::string_view dump_header;         // traced before its bytes
    std::string_view channel_prefix;      // of a word's address: "EW0", "DBW0" (after "DB10.": channel_prefix_of)
    std::string_view bit_prefix;          // of its bit lines, before the byte address ("* DX": as the filter sees it)
    std::string_view bit_channel_prefix;  // of a bit's address: "E0.3", "DBX0.3" (after "DB10.")
    Item item;                            // in the read
    std::int64_t byte_limit;              // the most bytes one run reads of it; 0: no limit of its own
    std::string_view noun;                // in the hints: "input" as in "input bytes" and "the controller's inputs"
};

// Merkers are read 8 bytes at most.
inline constexpr std::int64_t merker_byte_limit = 8;

// In the order a run walks them.
inline constexpr std::array<AreaRow, 4> areas{{
    {Area::Input, "Input", "Input", "* EW", "DMP Input-Bytes...", "EW", "* E", "E", Inputs, 0, "input"},
    {Area::Output, "Output", "Output", "* AW", "DMP Output-Bytes...", "AW", "* A", "A", Outputs, 0, "output"},
    {Area::Merker, "Merker", "Merker", "* MW", "DMP Merker-Bytes...", "MW", "* M", "M", Merkers, merker_byte_limit,
     "merker"},
    {Area::DataBlock, "DBase=", "DBase", "* DW", "DMP DBase-Bytes...", "DBW", "* DX", "DBX", DataBlock, 0,
     "data block"},
}};

inline constexpr const AreaRow& row_of(Area area) { return areas[static_cast<std::size_t>(area)]; }

// A data block's channel names begin with the block ("DB10."), the other
// areas' with the address.
inline std::string block_part(const AreaRow& row, std::int32_t data_block) {
    return row.area == Area::DataBlock ? "DB" + text::decimal_text(data_block) + "." : std::string();
}
// What a channel name puts before a word's byte address: "EW", "DB10.DBW".
inline std::string channel_prefix_of(const AreaRow& row, std::int32_t data_block) {
    return block_part(row, data_block) + std::string(row.channel_prefix);
}
// The same before a bit's byte address: "E", "DB10.DBX".
inline std::string bit_channel_prefix_of(const AreaRow& row, std::int32_t data_block) {
    return block_part(row, data_block) + std::string(row.bit_channel_prefix);
}

// The area whose word lines begin with the first four characters of prefix.
inline std::optional<Area> area_of_prefix(std::string_view prefix) {
    for (const AreaRow& row : areas)
        if (prefix.substr(0, 4) == row.profile_prefix) return row.area;
    return std::nullopt;
}

}  // namespace plc
