// The read request and the areas read, as the trace shows them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "plc/areas.h"
#include "trace/trace_log.h"
#include "values/value_types.h"

namespace trace {

// The selected area asked for more bytes than it has.
void area_limit_warning(TraceLog& log, std::int64_t byte_limit);
void read_request(TraceLog& log, std::string_view selection_token, std::int32_t start_address, std::int64_t byte_count,
                  std::string_view area_token);
// The read goes out in several requests: its reply would not fit the PDU.
void split_read(TraceLog& log, std::int64_t reply_bytes, int pdu, std::int64_t requests, std::int64_t part_bytes);

// The area's header, then "DMP No Data..." when its item failed, else the
// dump of its bytes.
void area_bytes(TraceLog& log, const plc::AreaRow& row, bool item_failed, std::span<const std::uint8_t> bytes);

// A Real or LReal that is NaN or infinite gets no channel; the trace says
// why, with the value's bytes at offset.
void value_not_finite(TraceLog& log, std::string_view channel_name, values::ValueType type,
                      std::span<const std::uint8_t> bytes, std::int64_t offset);

// The channels past the format's channel cap: not shown.
void channels_left_out(TraceLog& log, std::int64_t left_out, int limit);

}  // namespace trace
