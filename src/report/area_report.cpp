#include "report/area_report.h"

#include "report/word_decoding.h"
#include "text/text.h"

namespace report {

namespace {

struct Walk {
    const char* header;
    const char* prefix;
};

Walk walk_of(Area area) {
    switch (area) {
        case Area::Input: return {"DMP Input-Bytes...", "EW"};
        case Area::Output: return {"DMP Output-Bytes...", "AW"};
        case Area::Merker: return {"DMP Merker-Bytes...", "MW"};
        case Area::DataBlock: break;
    }
    return {"DMP DBase-Bytes...", "DB"};
}

// Calls visit(address, hex_position, name, type) for every word walked.
template <typename Visit>
void for_each_word(const AreaWords& words, Visit visit) {
    const bool data_block = words.area == Area::DataBlock;
    const std::optional<ValueType> override = override_type(words.parameter_line);
    for (std::int64_t address = words.first; address <= words.last;) {
        const std::int64_t offset = address - words.first;
        const std::string name =
            offset < static_cast<std::int64_t>(words.names.size()) ? words.names[static_cast<std::size_t>(offset)] : "";
        const WordType type = word_type(name, override, data_block);
        visit(address, 1 + 2 * offset, name, type);
        address += row_of(type.type).bytes;
    }
}

}  // namespace

void merker_limit_warning(TraceLog& log) { trace(log, "Wrn Maximal 8 Bytes for Merkers supported !"); }

void read_request(TraceLog& log, std::string_view selection_token, std::int32_t start_address, std::int64_t byte_count,
                  std::string_view area_token) {
    trace(log, "VAR xPrx=" + std::string(selection_token));
    trace(log, "VAR xFrm=" + text::decimal_text(start_address) + ",xCnt=" + text::decimal_text(byte_count) +
                   ",xTyp=" + std::string(area_token));
}

void split_read(TraceLog& log, std::int64_t reply_bytes, int pdu, std::int64_t requests, std::int64_t part_bytes) {
    trace(log, "VAR Reply " + text::decimal_text(reply_bytes) + " Bytes > PDU " + text::decimal_text(pdu) + ": " +
                   text::decimal_text(requests) + " Requests of up to " + text::decimal_text(part_bytes) + " Bytes");
}

void show_area(Document& doc, TraceLog& log, const AreaWords& words, int item_result,
               std::span<const std::uint8_t> bytes) {
    const Walk walk = walk_of(words.area);
    const bool data_block = words.area == Area::DataBlock;
    trace(log, walk.header);
    if (item_result != 0) {
        trace(log, "DMP No Data...");
        return;
    }
    const std::string hex_text = dump(log, bytes);
    const std::string channel_prefix = data_block ? "DB" + text::decimal_text(words.data_block) + ".DBW" : walk.prefix;
    for_each_word(words, [&](std::int64_t address, std::int64_t hex_position, const std::string& name, WordType type) {
        // A data-block word shows only its name; the rest after ";" is dropped.
        const std::string shown_name = data_block ? text::copy(name, 1, text::position_of(";", name + ";") - 1) : name;
        const DecodedWord word = decode_word(shown_name, type, hex_position, hex_text);
        const std::string channel_name = channel_prefix + text::decimal_text(address) + ": " + word.display_name;
        if (!word.finite) {
            trace(log, "Wrn " + channel_name + " is no finite number (Real " + text::copy(hex_text, hex_position, 8) +
                           "): no channel");
            return;
        }
        channel_output(doc, channel_name, word.value_text, word.unit, row_of(word.type).shape);
    });
}

std::int64_t walked_bytes(const AreaWords& words) {
    std::int64_t end = 0;
    for_each_word(words, [&](std::int64_t address, std::int64_t, const std::string&, WordType type) {
        end = address - words.first + row_of(type.type).bytes;
    });
    return end;
}

}  // namespace report
