// The trace lines of the read of "Lines": its requests and the bytes of each
// item.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "plc/item_read.h"
#include "trace/trace_log.h"

namespace trace {

// "VAR Lines: 5 Items in 1 Request", then per request its items:
// "VAR Request 1: Input 0..15, DB10 0..31".
void item_requests(TraceLog& log, std::span<const plc::ReadItem> items, const std::vector<plc::ItemRequest>& requests);

// The item's header ("DMP Input 0..15"), then "DMP No Data..." when it
// failed, else the dump of its bytes.
void item_bytes(TraceLog& log, const plc::ReadItem& item, bool failed, std::span<const std::uint8_t> bytes);

}  // namespace trace
