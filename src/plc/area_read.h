// The one multi-variable read of a run: six items, the three byte areas, a
// timer, a counter and one data block, all at the same window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plc/s7_client.h"

namespace plc {

enum Item { Inputs, Outputs, Merkers, Timers, Counters, DataBlock, item_count };

// Merkers are read 8 bytes at most.
inline constexpr std::int64_t merker_byte_limit = 8;

struct AreaRequest {
    std::int32_t start_address = 0;
    std::int64_t byte_count = 0;  // negative asks for nothing
    std::int32_t data_block = 0;
};

struct AreaReply {
    int result = 0;  // of the call as a whole
    std::array<int, item_count> item_results{};
    // What each item answered, as many bytes as it asked for.
    std::array<std::span<const std::uint8_t>, item_count> bytes{};
};

// The bytes stay valid until the next read.
AreaReply read_areas(const TS7Client& client, const AreaRequest& request);

}  // namespace plc
