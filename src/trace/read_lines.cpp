/*
 * Writes the trace lines of a single area's read: the request as given, a warning when the area is
 * too small, the split into several requests, the bytes read, and warnings about values or
 * channels left out of the document.
 */
#include "trace/read_lines.h"

#include <string>

#include "text/text.h"
#include "trace/byte_dump.h"

namespace trace {

void area_limit_warning(TraceLog& log, std::int64_t byte_limit) {
    add_line(log, "Wrn Maximal " + text::decimal_text(byte_limit) + " Bytes for Merkers supported !");
}

void read_request(TraceLog& log, std::string_view selection_token, std::int32_t start_address, std::int64_t byte_count,
                  std::string_view area_token) {
    add_line(log, "VAR xPrx=" + std::string(selection_token));
    add_line(log, "VAR xFrm=" + text::decimal_text(start_address) + ",xCnt=" + text::decimal_text(byte_count) +
                      ",xTyp=" + std::string(area_token));
}

void split_read(TraceLog& log, std::int64_t reply_bytes, int pdu, std::int64_t requests, std::int64_t part_bytes) {
    // For example "VAR Reply 2000 Bytes > PDU 240: 10 Requests of up to 200 Bytes"; the numbers
    // come from the caller as they are.
    add_line(log, "VAR Reply " + text::decimal_text(reply_bytes) + " Bytes > PDU " + text::decimal_text(pdu) + ": " +
                      text::decimal_text(requests) + " Requests of up to " + text::decimal_text(part_bytes) + " Bytes");
}

void area_bytes(TraceLog& log, const plc::AreaRow& row, bool item_failed, std::span<const std::uint8_t> bytes) {
    add_line(log, row.dump_header);
    if (item_failed) {
        add_line(log, "DMP No Data...");
        return;
    }
    dump_bytes(log, bytes);
}

void value_not_finite(TraceLog& log, std::string_view channel_name, values::ValueType type,
                      std::span<const std::uint8_t> bytes, std::int64_t offset) {
    const values::ValueTypeRow& row = row_of(type);
    // The hex shows row.bytes bytes from offset, clipped by hex_text to the bytes there are.
    add_line(log, "Wrn " + std::string(channel_name) + " is no finite number (" + std::string(row.name) + " " +
                      hex_text(bytes, offset, row.bytes) + "): no channel");
}

void channels_left_out(TraceLog& log, std::int64_t left_out, int limit) {
    add_line(log, "Wrn " + text::decimal_text(left_out) + " channels left out: the document shows at most " +
                      text::decimal_text(limit));
}

}  // namespace trace
