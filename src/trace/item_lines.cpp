/*
 * Traces the read of "Lines". item_requests shows how the items were packed into requests, naming
 * each piece by its bytes, and item_bytes dumps each item's reply. Both return at once while the
 * trace is off, so no labels are built for nothing.
 */
#include "trace/item_lines.h"

#include <string>

#include "text/text.h"
#include "trace/byte_dump.h"

namespace trace {

namespace {

using text::decimal_text;

// "Input 0..15", "DB10 0..31": the area or block and the bytes.
std::string bytes_label(const plc::ReadItem& item, std::int64_t from, std::int64_t count) {
    const plc::AreaRow& row = plc::row_of(item.area);
    std::string label =
        item.area == plc::Area::DataBlock ? "DB" + decimal_text(item.block) : std::string(row.walk_word);
    label += ' ';
    label += decimal_text(item.start + from);
    label += "..";
    // The range is absolute: start 10, from 4, count 8 gives "14..21".
    label += decimal_text(item.start + from + count - 1);
    return label;
}

std::string plural(std::size_t n, const char* word) {
    // Only 1 is singular: "1 Item", "0 Items", "5 Items".
    return decimal_text(static_cast<std::int64_t>(n)) + " " + word + (n == 1 ? "" : "s");
}

}  // namespace

void item_requests(TraceLog& log, std::span<const plc::ReadItem> items, const std::vector<plc::ItemRequest>& requests) {
    if (!log.on) return;
    add_line(log, "VAR Lines: " + plural(items.size(), "Item") + " in " + plural(requests.size(), "Request"));
    for (std::size_t r = 0; r < requests.size(); ++r) {
        // Requests are numbered from 1.
        std::string line = "VAR Request " + decimal_text(static_cast<std::int64_t>(r + 1)) + ":";
        for (std::size_t k = 0; k < requests[r].size(); ++k) {
            const plc::ItemPiece& piece = requests[r][k];
            line += k == 0 ? " " : ", ";
            // A piece covers only part of its item when the item is split, so its label shows just
            // those bytes.
            line += bytes_label(items[piece.item], piece.from, piece.bytes);
        }
        add_line(log, line);
    }
}

void item_bytes(TraceLog& log, const plc::ReadItem& item, bool failed, std::span<const std::uint8_t> bytes) {
    if (!log.on) return;
    // The header spans the whole item, from 0 over item.bytes, however it was split.
    add_line(log, "DMP " + bytes_label(item, 0, item.bytes));
    if (failed) {
        add_line(log, "DMP No Data...");
        return;
    }
    dump_bytes(log, bytes);
}

}  // namespace trace
