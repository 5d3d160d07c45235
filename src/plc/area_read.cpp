#include "plc/area_read.h"

#include <array>
#include <cstdint>

#include "plc/connection.h"
#include "plc/snap7_api.h"
#include "report/sensor_output.h"
#include "report/trace_log.h"
#include "report/word_decoding.h"
#include "run/run_state.h"
#include "text/text.h"

namespace {

constexpr std::int64_t merker_byte_limit = 8;
constexpr int item_count = 6;
// Snap7 copies as many bytes as the reply's item says it carries, up to 65535,
// without comparing them with the amount asked for; every destination can take
// that much, so no reply can write past it.
constexpr std::size_t destination_size = 65536;

constexpr std::int64_t max_byte_address = (1 << 21) - 1;
constexpr std::int32_t max_block_number = 65535;
constexpr int address_out_of_range = 0x00900000;  // Snap7's code for it
constexpr int invalid_answer = 0x00800000;        // Snap7's code for an invalid controller answer

// A reply item that carries more than was asked writes into the bytes just
// behind the amount asked. Such a reply does not answer this request, and
// Snap7 takes the items after it from wherever the claimed lengths lead, past
// the end of the reply, so none of them is shown. A genuine reply never
// touches these bytes; an overrun that writes exactly their values goes
// unnoticed.
constexpr std::size_t guard_size = 16;

std::uint8_t guard_byte(std::size_t i) { return static_cast<std::uint8_t>(0xA5 ^ (i * 0x3B)); }

void set_guard(std::uint8_t* destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i) destination[asked + i] = guard_byte(i);
}

bool guard_intact(const std::uint8_t* destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i)
        if (destination[asked + i] != guard_byte(i)) return false;
    return true;
}

enum Item { Inputs, Outputs, Merkers, Timers, Counters, DataBlock };

struct Walk {
    Item item;
    const char* header;
    NameTable table;
    const char* prefix;
};

constexpr Walk input_walk{Inputs, "DMP Input-Bytes...", NameTable::Input, "EW"};
constexpr Walk output_walk{Outputs, "DMP Output-Bytes...", NameTable::Output, "AW"};
constexpr Walk merker_walk{Merkers, "DMP Merker-Bytes...", NameTable::Merker, "MW"};
constexpr Walk data_block_walk{DataBlock, "DMP DBase-Bytes...", NameTable::DataBlock, "DB"};

using Destinations = std::array<std::array<std::uint8_t, destination_size>, item_count>;

void word_walk(RunState& run, std::string_view area_token, const Walk& walk, const TS7DataItem& item,
               const std::uint8_t* bytes) {
    const std::int64_t first = run.start_address;
    const std::int64_t last = area_token == "OverView" ? first : first + run.byte_count - 1;
    trace(run, walk.header);
    if (item.Result != 0) {
        trace(run, "DMP No Data...");
        return;
    }
    dump(run, bytes, run.byte_count);
    const std::string channel_prefix =
        walk.table == NameTable::DataBlock ? "DB" + text::decimal_text(run.data_block) + ".DBW" : walk.prefix;
    const auto& names = run.names[static_cast<int>(walk.table)];
    std::int64_t hex_position = 1;
    bool decode_next = true;
    for (std::int64_t address = first; address <= last; ++address, hex_position += 2) {
        if (!decode_next) {
            decode_next = true;
            continue;
        }
        decode_next = false;
        const std::int64_t offset = address - first;
        std::string name = offset < name_table_size ? names[static_cast<std::size_t>(offset)] : std::string();
        // A data-block word shows only its name; the rest after ";" is dropped.
        if (walk.table == NameTable::DataBlock) name = text::copy(name, 1, text::position_of(";", name + ";") - 1);
        const DecodedWord word = decode_word(name, run.parameter_line, hex_position, run.hex_text);
        channel_output(run, channel_prefix + text::decimal_text(address) + ": " + word.display_name,
                       text::decimal_text(word.value), word.unit);
    }
}

}  // namespace

void area_read(RunState& run, std::string_view area_token) {
    if (area_token == "Merker" && run.byte_count > merker_byte_limit) {
        trace(run, "Wrn Maximal 8 Bytes for Merkers supported !");
        run.byte_count = merker_byte_limit;
    }
    trace(run, "VAR xPrx=" + run.selection_token);
    trace(run, "VAR xFrm=" + text::decimal_text(run.start_address) + ",xCnt=" + text::decimal_text(run.byte_count) +
                   ",xTyp=" + std::string(area_token));

    // A negative amount would reach the controller as a request for up to
    // 65534 bytes; nothing is walked for it anyway, so none is asked for.
    const int amount = static_cast<int>(run.byte_count < 0 ? 0 : run.byte_count);
    // The request carries bit addresses in 24 bits: Snap7 would send a start
    // outside them wrapped around, and the controller would answer with the
    // bytes of another address. Such a window is not asked for and reads as a
    // failed item, like an address the controller does not have.
    const bool addressable = run.start_address >= 0 && run.start_address + std::int64_t{amount} <= max_byte_address + 1;
    const int start = addressable ? run.start_address : 0;
    const int window = addressable ? amount : 0;
    // The request carries the block number in 16 bits: Snap7 would cut a
    // larger one and read another block under this one's name.
    const bool block_addressable = run.data_block >= 0 && run.data_block <= max_block_number;
    static Destinations destinations;
    std::array<TS7DataItem, item_count> items{{
        {S7AreaPE, S7WLByte, 0, 0, start, window, destinations[Inputs].data()},
        {S7AreaPA, S7WLByte, 0, 0, start, window, destinations[Outputs].data()},
        {S7AreaMK, S7WLByte, 0, 0, start, window, destinations[Merkers].data()},
        {S7AreaTM, S7WLTimer, 0, 0, 0, 1, destinations[Timers].data()},
        {S7AreaCT, S7WLCounter, 0, 0, 0, 1, destinations[Counters].data()},
        {S7AreaDB, S7WLByte, 0, block_addressable ? run.data_block : 0, start, block_addressable ? window : 0,
         destinations[DataBlock].data()},
    }};
    // Bytes asked per item: a timer or a counter is two bytes. An item that
    // asks for nothing shows nothing, so what comes back for it is not checked.
    const auto bytes = static_cast<std::size_t>(window);
    const std::array<std::size_t, item_count> asked{bytes, bytes, bytes, 2, 2, block_addressable ? bytes : 0};
    for (int i = 0; i < item_count; ++i)
        if (asked[i] > 0) set_guard(destinations[i].data(), asked[i]);
    int result = Cli_ReadMultiVars(run.client.handle(), items.data(), item_count);
    for (int i = 0; i < item_count && result == 0; ++i)
        if (asked[i] > 0 && !guard_intact(destinations[i].data(), asked[i])) result = invalid_answer;
    if (!call_result_check(run, result, "Multiread Vars")) return;
    if (!addressable)
        for (Item item : {Inputs, Outputs, Merkers, DataBlock}) items[item].Result = address_out_of_range;
    if (!block_addressable) items[DataBlock].Result = address_out_of_range;

    const bool overview = area_token == "OverView";
    const auto walk = [&](const Walk& w) { word_walk(run, area_token, w, items[w.item], destinations[w.item].data()); };
    if (overview || area_token == "Input") walk(input_walk);
    if (overview || area_token == "Output") walk(output_walk);
    if (overview || area_token == "Merker") walk(merker_walk);
    if (text::copy(area_token, 1, 5) == "DBase") walk(data_block_walk);
}
