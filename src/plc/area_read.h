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
    // Above 0 and below byte_count: the window goes out in requests of at
    // most this many bytes per area, one after the other.
    std::int64_t part_bytes = 0;
};

struct AreaReply {
    int result = 0;  // of the call as a whole
    std::array<int, item_count> item_results{};
    // What each item answered, as many bytes as it asked for.
    std::array<std::span<const std::uint8_t>, item_count> bytes{};
};

// The size of the reply to the six-item read of byte_count bytes per area:
// header and parameters, then per item 4 bytes and its data, an odd amount
// padded to even but for the last item's.
std::int64_t reply_size(std::int64_t byte_count);

// The most bytes per area of one request whose reply fits the negotiated PDU,
// whole words only; 0 when not even one word fits.
std::int64_t part_size(int pdu);

// The bytes stay valid until the next read. An item fails when any of its
// requests failed; a failed call ends the read with its result.
AreaReply read_areas(const TS7Client& client, const AreaRequest& request);

}  // namespace plc
