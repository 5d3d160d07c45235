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

}  // namespace

void merker_limit_warning(TraceLog& log) { trace(log, "Wrn Maximal 8 Bytes for Merkers supported !"); }

void read_request(TraceLog& log, std::string_view selection_token, std::int32_t start_address, std::int64_t byte_count,
                  std::string_view area_token) {
    trace(log, "VAR xPrx=" + std::string(selection_token));
    trace(log, "VAR xFrm=" + text::decimal_text(start_address) + ",xCnt=" + text::decimal_text(byte_count) +
                   ",xTyp=" + std::string(area_token));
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
    std::int64_t hex_position = 1;
    bool decode_next = true;
    for (std::int64_t address = words.first; address <= words.last; ++address, hex_position += 2) {
        if (!decode_next) {
            decode_next = true;
            continue;
        }
        decode_next = false;
        const std::int64_t offset = address - words.first;
        std::string name =
            offset < static_cast<std::int64_t>(words.names.size()) ? words.names[static_cast<std::size_t>(offset)] : "";
        // A data-block word shows only its name; the rest after ";" is dropped.
        if (data_block) name = text::copy(name, 1, text::position_of(";", name + ";") - 1);
        const DecodedWord word = decode_word(name, words.parameter_line, hex_position, hex_text);
        channel_output(doc, channel_prefix + text::decimal_text(address) + ": " + word.display_name,
                       text::decimal_text(word.value), word.unit);
    }
}

}  // namespace report
