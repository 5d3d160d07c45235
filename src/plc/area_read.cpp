#include "plc/area_read.h"

#include <algorithm>

namespace plc {

namespace {

// Snap7 copies as many bytes as the reply's item says it carries, up to 65535,
// without comparing them with the amount asked for; every destination can take
// that much, so no reply can write past it.
constexpr std::size_t destination_size = 65536;

constexpr std::int64_t max_byte_address = (1 << 21) - 1;
constexpr std::int32_t max_block_number = 65535;

// A reply item that carries more than was asked writes into the bytes just
// behind the amount asked. Such a reply does not answer this request, and
// Snap7 takes the items after it from wherever the claimed lengths lead, past
// the end of the reply, so none of them is shown. A genuine reply never
// touches these bytes; an overrun that writes exactly their values goes
// unnoticed.
constexpr std::size_t guard_size = 16;

std::uint8_t guard_byte(std::size_t i) { return static_cast<std::uint8_t>(0xA5 ^ (i * 0x3B)); }

using Destination = std::array<std::uint8_t, destination_size>;

void set_guard(Destination& destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i) destination[asked + i] = guard_byte(i);
}

bool guard_intact(const Destination& destination, std::size_t asked) {
    for (std::size_t i = 0; i < guard_size; ++i)
        if (destination[asked + i] != guard_byte(i)) return false;
    return true;
}

// Header and parameters (function, item count) of a read reply, and the
// head of each item.
constexpr std::int64_t reply_head = 14;
constexpr std::int64_t item_head = 4;
constexpr std::int64_t word_bytes = 2;

}  // namespace

std::int64_t reply_size(std::int64_t byte_count) {
    const std::int64_t area = byte_count < 0 ? 0 : byte_count;
    const std::int64_t padded = area + area % 2;
    // Inputs, outputs, merkers padded; timer and counter two bytes each; the
    // data block last, as it is.
    return reply_head + item_count * item_head + 3 * padded + 2 * 2 + area;
}

std::int64_t part_size(int pdu) {
    const std::int64_t fixed = reply_size(0);
    if (pdu < fixed) return 0;
    // Four areas of the same even amount share what the fixed part leaves.
    const std::int64_t per_area = (pdu - fixed) / 4;
    return per_area - per_area % word_bytes;
}

AreaReply read_areas(const TS7Client& client, const AreaRequest& request) {
    // A negative amount would reach the controller as a request for up to
    // 65534 bytes; nothing is walked for it anyway, so none is asked for.
    const int amount = static_cast<int>(request.byte_count < 0 ? 0 : request.byte_count);
    // The request carries bit addresses in 24 bits: Snap7 would send a start
    // outside them wrapped around, and the controller would answer with the
    // bytes of another address. Such a window is not asked for and reads as a
    // failed item, like an address the controller does not have.
    const bool addressable =
        request.start_address >= 0 && request.start_address + std::int64_t{amount} <= max_byte_address + 1;
    const int start = addressable ? request.start_address : 0;
    const int window = addressable ? amount : 0;
    // The request carries the block number in 16 bits: Snap7 would cut a
    // larger one and read another block under this one's name.
    const bool block_addressable = request.data_block >= 0 && request.data_block <= max_block_number;
    const int block_window = block_addressable ? window : 0;

    static std::array<Destination, item_count> destinations;
    // Bytes asked per item: a timer or a counter is two bytes. An item that
    // asks for nothing shows nothing, so what comes back for it is not checked.
    const auto bytes = static_cast<std::size_t>(window);
    const std::array<std::size_t, item_count> asked{bytes, bytes, bytes, 2, 2, static_cast<std::size_t>(block_window)};
    const int part =
        request.part_bytes > 0 && request.part_bytes < window ? static_cast<int>(request.part_bytes) : window;

    AreaReply reply;
    // One request for the whole window unless it is split; each request asks
    // the next part of every area into the same destinations, the timer and
    // the counter anew.
    int done = 0;
    do {
        const int amount_now = std::min(part, window - done);
        const int block_now = block_addressable ? amount_now : 0;
        const auto at = static_cast<std::size_t>(done);
        std::array<TS7DataItem, item_count> items{{
            {S7AreaPE, S7WLByte, 0, 0, start + done, amount_now, destinations[Inputs].data() + at},
            {S7AreaPA, S7WLByte, 0, 0, start + done, amount_now, destinations[Outputs].data() + at},
            {S7AreaMK, S7WLByte, 0, 0, start + done, amount_now, destinations[Merkers].data() + at},
            {S7AreaTM, S7WLTimer, 0, 0, 0, 1, destinations[Timers].data()},
            {S7AreaCT, S7WLCounter, 0, 0, 0, 1, destinations[Counters].data()},
            {S7AreaDB, S7WLByte, 0, block_addressable ? request.data_block : 0, start + done, block_now,
             destinations[DataBlock].data() + at},
        }};
        const auto now = static_cast<std::size_t>(amount_now);
        const std::array<std::size_t, item_count> end{at + now, at + now, at + now,
                                                      2,        2,        at + static_cast<std::size_t>(block_now)};
        for (int i = 0; i < item_count; ++i)
            if (asked[i] > 0) set_guard(destinations[i], end[i]);

        reply.result = Cli_ReadMultiVars(client.handle(), items.data(), item_count);
        for (int i = 0; i < item_count && reply.result == 0; ++i)
            if (asked[i] > 0 && !guard_intact(destinations[i], end[i])) reply.result = errCliInvalidPlcAnswer;
        for (int i = 0; i < item_count; ++i)
            if (reply.item_results[i] == 0) reply.item_results[i] = items[i].Result;
        done += amount_now;
    } while (reply.result == 0 && done < window);
    for (int i = 0; i < item_count; ++i)
        reply.bytes[i] = std::span<const std::uint8_t>(destinations[i].data(), asked[i]);
    if (!addressable)
        for (Item item : {Inputs, Outputs, Merkers, DataBlock}) reply.item_results[item] = errCliAddressOutOfRange;
    if (!block_addressable) reply.item_results[DataBlock] = errCliAddressOutOfRange;
    return reply;
}

}  // namespace plc
