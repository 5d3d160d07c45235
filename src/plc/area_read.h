// The one multi-variable read of a run: six items, the three byte areas, a
// timer, a counter and one data block, all at the same window.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "plc/areas.h"
#include "plc/client.h"

namespace plc {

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

// The bytes stay valid until the next read. An item fails when any of its
// requests failed; a failed call ends the read with its result. A window or
// block the request cannot address is not asked for and reads as a failed
// item, like an address the controller does not have.
AreaReply read_areas(const Client& client, const AreaRequest& request);

}  // namespace plc
