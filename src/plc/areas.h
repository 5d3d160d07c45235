// The memory areas a run can show, in one table: how the parameter line and
// the profile name them, how the trace and the channels show them, and how
// the read asks for them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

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
    std::string_view channel_prefix;      // a data block's channels add the block number and ".DBW"
    std::string_view bit_prefix;          // of its bit lines, before the byte address ("* DX": as the filter sees it)
    std::string_view bit_channel_prefix;  // a data block's bit channels add the block number and ".DBX"
    Item item;                            // in the read
    std::int64_t byte_limit;              // the most bytes one run reads of it; 0: no limit of its own
};

// Merkers are read 8 bytes at most.
inline constexpr std::int64_t merker_byte_limit = 8;

// In the order a run walks them.
inline constexpr std::array<AreaRow, 4> areas{{
    {Area::Input, "Input", "Input", "* EW", "DMP Input-Bytes...", "EW", "* E", "E", Inputs, 0},
    {Area::Output, "Output", "Output", "* AW", "DMP Output-Bytes...", "AW", "* A", "A", Outputs, 0},
    {Area::Merker, "Merker", "Merker", "* MW", "DMP Merker-Bytes...", "MW", "* M", "M", Merkers, merker_byte_limit},
    {Area::DataBlock, "DBase=", "DBase", "* DW", "DMP DBase-Bytes...", "DB", "* DX", "DB", DataBlock, 0},
}};

inline constexpr const AreaRow& row_of(Area area) { return areas[static_cast<std::size_t>(area)]; }

// The area whose word lines begin with the first four characters of prefix.
inline std::optional<Area> area_of_prefix(std::string_view prefix) {
    for (const AreaRow& row : areas)
        if (prefix.substr(0, 4) == row.profile_prefix) return row.area;
    return std::nullopt;
}

}  // namespace plc
