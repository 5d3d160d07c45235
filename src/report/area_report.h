// The read request as the trace shows it, and the walk over the bytes of one
// area: its dump and one channel per word.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "report/sensor_output.h"
#include "report/trace_log.h"

namespace report {

enum class Area { Input, Output, Merker, DataBlock };

void merker_limit_warning(TraceLog& log);
void read_request(TraceLog& log, std::string_view selection_token, std::int32_t start_address, std::int64_t byte_count,
                  std::string_view area_token);
// The read goes out in several requests: its reply would not fit the PDU.
void split_read(TraceLog& log, std::int64_t reply_bytes, int pdu, std::int64_t requests, std::int64_t part_bytes);

// One area as the walk shows it.
struct AreaWords {
    Area area = Area::Input;
    std::int32_t data_block = 0;         // names the data-block channels
    std::span<const std::string> names;  // name texts by word offset
    std::int64_t first = 0, last = 0;    // byte addresses walked
    std::string_view parameter_line;     // for the type override
};

// Traces the area's header; when its item failed "DMP No Data...", else the
// dump of the bytes and one channel for every word walked: from the first
// address up to the last, each word followed by the next unless it is read
// together with it (a 32-bit type). A Real that is no finite number gets a
// "Wrn " line instead of a channel.
void show_area(Document& doc, TraceLog& log, const AreaWords& words, int item_result,
               std::span<const std::uint8_t> bytes);

// The bytes the walk takes from the first address on: up to the last word
// walked and, when that is read with the next word, that one too.
std::int64_t walked_bytes(const AreaWords& words);

}  // namespace report
